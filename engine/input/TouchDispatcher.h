#pragma once
// Hands touches to targeted handlers in priority order; the handler that claims a touch keeps it.

#include <map>
#include <set>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/input/Touch.h"

namespace tern {

// A receiver of single touches. Returning true from began claims the touch: its moved, ended and
// cancelled events come here.
class TouchHandler {
public:
    virtual ~TouchHandler();
    virtual bool onTouchBegan(Touch* touch) = 0;
    virtual void onTouchMoved(Touch*) {}
    virtual void onTouchEnded(Touch*) {}
    virtual void onTouchCancelled(Touch*) {}
};

class TouchDispatcher {
public:
    // Menus claim their touches at this priority; lower numbers are asked first.
    static constexpr int kMenuPriority = -128;

    // Equal priorities are asked in registration order. A swallowing handler that claims a touch hides
    // it from the handlers after it. Adding an existing handler changes nothing.
    void addTargetedHandler(TouchHandler* handler, int priority, bool swallows);
    void removeHandler(TouchHandler* handler);
    void removeAllHandlers();
    void setPriority(TouchHandler* handler, int priority);
    bool hasHandler(const TouchHandler* handler) const;
    size_t handlerCount() const;

    // When on, a second finger is ignored while one is down (claimed or not), up to its release.
    void setSingleTouch(bool on) { singleTouch_ = on; }
    // Dispatch pauses while off (dialogs and transitions turn it off).
    void setDispatchEvents(bool on) { enabled_ = on; }
    bool isDispatchEvents() const { return enabled_; }

    // Raw events from the host, in design points.
    void touchesBegan(int id, Point location);
    void touchesMoved(int id, Point location);
    void touchesEnded(int id, Point location);
    void touchesCancelled(int id, Point location);
    size_t activeTouchCount() const { return touches_.size(); }
    // Takes a claimed touch away from every handler but `keeper`; they get its cancelled event and nothing
    // more of it (a scroll view that starts dragging over a button in one of its cells).
    void cancelTouchForOthers(const Touch* touch, TouchHandler* keeper);
    // Ends every claimed touch as cancelled, but the one being dispatched now: a window that opens over
    // the screen takes the fingers resting on it away from what lies under the window. The fingers stay
    // down (their later events go nowhere).
    void cancelOtherTouches();

private:
    struct Entry {
        TouchHandler* handler;
        int priority;
        unsigned long order;
        bool swallows;
        bool removed;
    };
    struct ActiveTouch {
        RefPtr<Touch> touch;
        std::vector<TouchHandler*> claimedBy;
    };
    enum class Phase { Moved, Ended, Cancelled };

    void finish(int id, Point location, Phase phase);
    void sortEntries();
    // Tells each handler still registered that the touch is cancelled.
    void cancelFor(const std::vector<TouchHandler*>& handlers, Touch* touch);
    void compact();
    bool isLive(const TouchHandler* handler) const;
    bool holdsTouch(int id, const TouchHandler* handler) const;

    std::vector<Entry> entries_;
    std::map<int, ActiveTouch> touches_;  // the claimed ones
    std::set<int> fingersDown_;
    unsigned long nextOrder_ = 0;
    bool singleTouch_ = false;
    bool enabled_ = true;
    int dispatching_ = 0;
    int dispatchingId_ = -1;  // the finger whose event is being dispatched, -1 between events
};

}  // namespace tern
