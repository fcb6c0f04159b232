/*
 * Stores each connection on both sides, in the signal's receivers_ and in the receiver's signals_,
 * so whichever is destroyed first can take itself out of the other. remove edits the signal's side
 * only, which is why disconnect clears the receiver's list itself.
 */
#include "engine/armature/ArmatureSignal.h"

#include <algorithm>

namespace tern {

ArmatureReceiverBase::~ArmatureReceiverBase() {
    // Disconnecting edits signals_, so work from a copy.
    std::vector<ArmatureSignal*> signals;
    signals.swap(signals_);
    for (ArmatureSignal* signal : signals) signal->remove(this);
}

ArmatureSignal::~ArmatureSignal() {
    for (ArmatureReceiverBase* receiver : receivers_) {
        if (!receiver) continue;
        auto& list = receiver->signals_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void ArmatureSignal::connect(ArmatureReceiverBase* receiver) {
    if (!receiver || isConnected(receiver)) return;
    // Appended past the count a running emit took, so that delivery does not reach the newcomer.
    receivers_.push_back(receiver);
    receiver->signals_.push_back(this);
}

void ArmatureSignal::disconnect(ArmatureReceiverBase* receiver) {
    if (!receiver || !isConnected(receiver)) return;
    auto& list = receiver->signals_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    remove(receiver);
}

bool ArmatureSignal::isConnected(const ArmatureReceiverBase* receiver) const {
    return receiver && std::find(receivers_.begin(), receivers_.end(), receiver) != receivers_.end();
}

size_t ArmatureSignal::receiverCount() const {
    return static_cast<size_t>(std::count_if(receivers_.begin(), receivers_.end(),
                                             [](const ArmatureReceiverBase* r) { return r != nullptr; }));
}

void ArmatureSignal::remove(ArmatureReceiverBase* receiver) {
    auto it = std::find(receivers_.begin(), receivers_.end(), receiver);
    if (it == receivers_.end()) return;
    // Erasing during a delivery would shift a later receiver into a slot already visited and let
    // the loop run past the end. The null stays until the outermost emit calls compact.
    if (depth_ > 0) {
        *it = nullptr;
        hasGaps_ = true;
    } else {
        receivers_.erase(it);
    }
}

void ArmatureSignal::compact() {
    if (!hasGaps_) return;
    receivers_.erase(std::remove(receivers_.begin(), receivers_.end(), nullptr), receivers_.end());
    hasGaps_ = false;
}

}  // namespace tern
