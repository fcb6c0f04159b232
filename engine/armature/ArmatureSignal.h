#pragma once
// A list of event receivers that survives either side going away first, and receivers leaving while an
// event is being delivered.

#include <cstddef>
#include <vector>

namespace tern {

class ArmatureSignal;

// Remembers every signal it is connected to so that its destruction disconnects it from all of them.
class ArmatureReceiverBase {
public:
    ArmatureReceiverBase(const ArmatureReceiverBase&) = delete;
    ArmatureReceiverBase& operator=(const ArmatureReceiverBase&) = delete;

protected:
    ArmatureReceiverBase() = default;
    virtual ~ArmatureReceiverBase();

private:
    friend class ArmatureSignal;
    std::vector<ArmatureSignal*> signals_;
};

class ArmatureSignal {
public:
    ArmatureSignal() = default;
    ~ArmatureSignal();
    ArmatureSignal(const ArmatureSignal&) = delete;
    ArmatureSignal& operator=(const ArmatureSignal&) = delete;

    // Connecting twice keeps one connection.
    void connect(ArmatureReceiverBase* receiver);
    void disconnect(ArmatureReceiverBase* receiver);
    bool isConnected(const ArmatureReceiverBase* receiver) const;
    size_t receiverCount() const;

    // Calls `deliver(receiver)` for each receiver connected when delivery began and still connected.
    template <typename F>
    void emit(F&& deliver) {
        ++depth_;
        const size_t count = receivers_.size();
        for (size_t i = 0; i < count; ++i)
            if (ArmatureReceiverBase* receiver = receivers_[i]) deliver(receiver);
        if (--depth_ == 0) compact();
    }

private:
    friend class ArmatureReceiverBase;
    // Drops the receiver from the list; during delivery only its slot is cleared, so indices hold.
    void remove(ArmatureReceiverBase* receiver);
    void compact();

    std::vector<ArmatureReceiverBase*> receivers_;
    int depth_ = 0;
    bool hasGaps_ = false;
};

}  // namespace tern
