/*
 * Checks in which order ofEvent calls its listeners, and what adding or removing one does before,
 * between and during notifications. Listeners append names to a log, and each test compares the
 * whole log with the expected sequence, so a missing, repeated or misplaced call fails alike. A
 * table of scripted steps covers ordering and removal; separate tests cover listeners added or put
 * back from inside a notify, and an argument handed on by reference. Listeners hold plain pointers
 * to the event and log, which are locals of the test and must outlive every notify.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ofConstants.h"
#include "ofEvent.h"

namespace {

// A listener that writes its name to a shared log; onOther is a second method of the same object,
// and onRemoving takes another listener off the event before it logs.
struct Listener {
    std::string name;
    std::vector<std::string>* log = nullptr;
    ofEvent<int>* event = nullptr;
    Listener* victim = nullptr;

    void onCall(int&) { log->push_back(name); }
    void onOther(int&) { log->push_back(name + ".other"); }
    // Removes the victim while the event is still walking its listeners, so event and victim must
    // both be set before the notify. Only the victim's onCall goes; an onOther of the same object
    // would stay registered.
    void onRemoving(int&) {
        log->push_back(name);
        ofRemoveListener(*event, victim, &Listener::onCall);
    }
};

// remove takes off onCall alone, which is how a case can leave an object's onOther in place.
enum class Op { add, addOther, addRemoving, remove };

struct Step {
    Op op;
    int who;         // index into the listeners a, b, c, d
    int order = 0;   // for the adds
    int victim = -1; // for addRemoving: whose onCall it removes
};

// called is the full log after a single notify that follows all the steps.
struct OrderCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> called;
};

// A step reads {op, who, order, victim}. In the first case a, b and c are added at orders 5, 1 and
// 3, so the log must read b, c, a.
const OrderCase kOrderCases[] = {
    {"lower order first", {{Op::add, 0, 5}, {Op::add, 1, 1}, {Op::add, 2, 3}}, {"b", "c", "a"}},
    {"negative orders before zero", {{Op::add, 0, 0}, {Op::add, 1, -10}}, {"b", "a"}},
    {"equal orders in registration order", {{Op::add, 0, 0}, {Op::add, 1, 0}, {Op::add, 2, 0}}, {"a", "b", "c"}},
    {"equal orders interleaved with others",
     {{Op::add, 0, 1}, {Op::add, 1, 0}, {Op::add, 2, 1}, {Op::add, 3, 0}},
     {"b", "d", "a", "c"}},
    {"re-adding at the same order moves it last among equals",
     {{Op::add, 0, 0}, {Op::add, 1, 0}, {Op::add, 0, 0}},
     {"b", "a"}},
    {"re-adding at another order moves it there", {{Op::add, 0, 0}, {Op::add, 1, 5}, {Op::add, 0, 10}}, {"b", "a"}},
    {"re-adding earlier moves it before", {{Op::add, 0, 10}, {Op::add, 1, 5}, {Op::add, 0, 0}}, {"a", "b"}},
    {"two methods of one object are two listeners", {{Op::add, 0, 0}, {Op::addOther, 0, 0}}, {"a", "a.other"}},
    {"the app's order runs before a later order registered first",
     {{Op::add, 1, 200}, {Op::add, 0, OF_EVENT_ORDER_APP}},
     {"a", "b"}},
    {"removed listener is not called",
     {{Op::add, 0, 0}, {Op::add, 1, 0}, {Op::add, 2, 0}, {Op::remove, 1}},
     {"a", "c"}},
    {"removing one never added changes nothing", {{Op::add, 0, 0}, {Op::remove, 1}}, {"a"}},
    {"removing one method leaves the other", {{Op::add, 0, 0}, {Op::addOther, 0, 0}, {Op::remove, 0}}, {"a.other"}},
    {"listener removed by an earlier one in the same notify is skipped",
     {{Op::addRemoving, 0, 0, 1}, {Op::add, 1, 1}, {Op::add, 2, 2}},
     {"a", "c"}},
    {"listener removed by a later one was already called",
     {{Op::add, 1, 0}, {Op::addRemoving, 0, 1, 1}, {Op::add, 2, 2}},
     {"b", "a", "c"}},
};

TEST(EventOrder, ListenersAreCalledInOrderOnceEach) {
    for (const OrderCase& c : kOrderCases) {
        SCOPED_TRACE(c.name);
        ofEvent<int> event;
        std::vector<std::string> log;
        // The position here is what a step's who and victim index: 0 is a, 3 is d.
        Listener listeners[4] = {{"a"}, {"b"}, {"c"}, {"d"}};
        for (Listener& l : listeners) {
            l.log = &log;
            l.event = &event;
        }
        for (const Step& s : c.steps) {
            Listener* l = &listeners[s.who];
            switch (s.op) {
            case Op::add: ofAddListener(event, l, &Listener::onCall, s.order); break;
            case Op::addOther: ofAddListener(event, l, &Listener::onOther, s.order); break;
            case Op::addRemoving:
                // An addRemoving step has to name its victim, since the default of -1 is no valid
                // index here.
                l->victim = &listeners[s.victim];
                ofAddListener(event, l, &Listener::onRemoving, s.order);
                break;
            case Op::remove: ofRemoveListener(event, l, &Listener::onCall); break;
            }
        }
        int args = 0;
        event.notify(args);
        EXPECT_EQ(log, c.called);
    }
}

// Adding during a notify must neither invalidate the walk nor call the newcomer early.
struct Adder {
    ofEvent<int>* event = nullptr;
    Listener* newcomer = nullptr;
    std::vector<std::string>* log = nullptr;
    void onCall(int&) {
        log->push_back("adder");
        // Order 50 lies after the adder's own 0, so a walk that took in newcomers would reach this
        // one in the same notify. The second notify adds it again at the same order, and it must
        // still be called just once.
        ofAddListener(*event, newcomer, &Listener::onCall, 50);
    }
};

TEST(EventOrder, ListenerAddedDuringNotifyIsCalledFromTheNextOneOn) {
    ofEvent<int> event;
    std::vector<std::string> log;
    Listener late{"late", &log, &event};
    Adder adder{&event, &late, &log};
    ofAddListener(event, &adder, &Adder::onCall, 0);
    int args = 0;
    event.notify(args);
    EXPECT_EQ(log, (std::vector<std::string>{"adder"}));
    log.clear();
    event.notify(args);
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "late"}));
}

// A listener taken off and put back during a notify is a newcomer too; one only added again
// stays as it was (the adder above does so on every call), and between notifications both moves
// change nothing of who is called.
struct Readder {
    ofEvent<int>* event = nullptr;
    Listener* again = nullptr;
    std::vector<std::string>* log = nullptr;
    bool removeFirst = false;
    bool done = false;
    void onCall(int&) {
        log->push_back("readder");
        // Limits the change to the first notify. With removeFirst, repeating it would make the
        // listener a newcomer every time, and it would never be called.
        if (done) return;
        done = true;
        if (removeFirst) ofRemoveListener(*event, again, &Listener::onCall);
        ofAddListener(*event, again, &Listener::onCall, 50);
    }
};

TEST(EventOrder, ListenerRemovedAndPutBackDuringNotifyIsCalledFromTheNextOneOn) {
    for (const bool removeFirst : {true, false}) {
        SCOPED_TRACE(removeFirst ? "removed, then added" : "added again");
        ofEvent<int> event;
        std::vector<std::string> log;
        Listener late{"late", &log, &event};
        Readder readder{&event, &late, &log, removeFirst};
        ofAddListener(event, &readder, &Readder::onCall, 0);
        ofAddListener(event, &late, &Listener::onCall, 50);
        int args = 0;
        event.notify(args);
        // Taken off and put back, late misses the current notify; merely added again, it keeps its
        // place in it.
        const std::vector<std::string> first =
            removeFirst ? std::vector<std::string>{"readder"} : std::vector<std::string>{"readder", "late"};
        EXPECT_EQ(log, first);
        log.clear();
        event.notify(args);
        EXPECT_EQ(log, (std::vector<std::string>{"readder", "late"}));

        ofRemoveListener(event, &late, &Listener::onCall);
        ofAddListener(event, &late, &Listener::onCall, 50);
        ofAddListener(event, &late, &Listener::onCall, 50);
        log.clear();
        event.notify(args);
        EXPECT_EQ(log, (std::vector<std::string>{"readder", "late"}));
        // The readder and late: late has been added four times by now, yet counts once.
        EXPECT_EQ(event.size(), 2u);
    }
}

TEST(EventOrder, ListenersSeeAndMayChangeTheSameArguments) {
    struct Doubler {
        void onCall(int& v) { v *= 2; }
    } first;
    struct AddOne {
        void onCall(int& v) { v += 1; }
    } second;
    ofEvent<int> event;
    // Registered first but ordered second, so 5 is doubled to 10 and then becomes 11. The other
    // way round would give 12, and separate copies of the argument would leave 5.
    ofAddListener(event, &second, &AddOne::onCall, 1);
    ofAddListener(event, &first, &Doubler::onCall, 0);
    int value = 5;
    event.notify(value);
    EXPECT_EQ(value, 11);
}

} // namespace
