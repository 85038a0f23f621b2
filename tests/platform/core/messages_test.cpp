// Named messages: who receives, what arguments reach which operations, and what a message that
// nobody answers logs.

#include "platform/core/messages.h"

#include <string>
#include <vector>

#include "support/engine_fixture.h"

using namespace kestrel;

namespace {

// Checks message delivery over a small tree of objects, Root with Child under it and Grandchild
// under that, each carrying one component that records which of its operations ran. A test sends a
// message by operation name, then compares the three records, the return value or the error count
// in the engine's log. Records and log keep growing across sends, so a test that sends twice
// either clears them in between or counts the total. Later tests use the same tree for references
// that outlive their target and for the engine's lookups by name, path, tag and type.
class Listener : public Behaviour {
public:
    std::vector<std::string> heard;
    void Plain() { heard.push_back("plain"); }
    void TakesInt(int v) { heard.push_back("int " + std::to_string(v)); }
    // Scaling by ten before the cut to int keeps one decimal: 2.5 is recorded as 25 and 3 as 30.
    void TakesFloat(float v) { heard.push_back("float " + std::to_string(int(v * 10))); }
    void TakesText(std::string v) { heard.push_back("text " + v); }
    void TakesVector(Vector3 v) { heard.push_back("vector " + std::to_string(int(v.y))); }
    // Ties each text name to a member function; the sends below use these texts.
    static void describe(Describe<Listener>& d) {
        d.op("Plain", &Listener::Plain)
            .op("TakesInt", &Listener::TakesInt)
            .op("TakesFloat", &Listener::TakesFloat)
            .op("TakesText", &Listener::TakesText)
            .op("TakesVector", &Listener::TakesVector);
    }
};

class Messages : public EngineTest {
protected:
    Messages()
        : root(engine->createObject("Root")),
          child(engine->createObject("Child", &root.transform())),
          grandchild(engine->createObject("Grandchild", &child.transform())) {
        // Fills listeners in tree order, so index 0 is Root's, 1 is Child's and 2 is Grandchild's;
        // the expected values rely on that.
        for (GameObject* o : {&root, &child, &grandchild})
            listeners.push_back(&o->addComponent<Listener>());
    }
    // Copies the records, one inner list per object in tree order, so a single comparison also
    // shows who stayed silent, as an empty list.
    std::vector<std::vector<std::string>> heard() const {
        std::vector<std::vector<std::string>> all;
        for (Listener* l : listeners)
            all.push_back(l->heard);
        return all;
    }
    // Members initialise in the order declared here, not in the order of the constructor's list.
    // Root must stay before child and child before grandchild, because each hands its transform to
    // the next as parent.
    GameObject &root, &child, &grandchild;
    std::vector<Listener*> listeners;
};

using Heard = std::vector<std::vector<std::string>>;

}  // namespace

TEST_F(Messages, SendUpwardsAndBroadcastReachTheirObjects) {
    sendMessage(child, "Plain");
    EXPECT_EQ(heard(), (Heard{{}, {"plain"}, {}}));
    for (Listener* l : listeners)
        l->heard.clear();
    sendMessageUpwards(grandchild, "Plain");
    EXPECT_EQ(heard(), (Heard{{"plain"}, {"plain"}, {"plain"}}));
    for (Listener* l : listeners)
        l->heard.clear();
    broadcastMessage(child, "Plain");
    EXPECT_EQ(heard(), (Heard{{}, {"plain"}, {"plain"}}));
}

// Turning off Child also cuts off Grandchild below it, though its own flag is never touched, while
// Root's disabled listener still records the message.
TEST_F(Messages, InactiveObjectsAreSkippedDisabledBehavioursStillReceive) {
    child.setActive(false);
    listeners[0]->setEnabled(false);
    broadcastMessage(root, "Plain", {}, Receiver::Optional);
    EXPECT_EQ(heard(), (Heard{{"plain"}, {}, {}}));
}

struct ArgCase {
    const char* op;
    Arg arg;
    const char* heard;  // nullptr: skipped with an error
};

TEST_F(Messages, ArgumentsReachOperationsThatTakeThem) {
    const ArgCase cases[] = {
        {"Plain", Arg{5}, "plain"},  // an operation without a parameter ignores the argument
        {"TakesInt", Arg{7}, "int 7"},
        {"TakesFloat", Arg{2.5f}, "float 25"},
        {"TakesFloat", Arg{3}, "float 30"},  // ints widen to floats
        {"TakesText", Arg{std::string("hi")}, "text hi"},
        {"TakesVector", Arg{Vector3(0, 4, 0)}, "vector 4"},
        {"TakesInt", Arg{}, nullptr},      // required argument missing
        {"TakesInt", Arg{1.5f}, nullptr},  // floats don't narrow
        {"TakesText", Arg{true}, nullptr},
    };
    for (const ArgCase& c : cases) {
        // Each case needs an empty record and an empty log, since the checks below expect exact
        // contents and exact counts.
        listeners[0]->heard.clear();
        log().clear();
        // Optional keeps a no-receiver error out of the log, so the one error counted for a
        // failing case has to come from the argument.
        sendMessage(root, c.op, c.arg, Receiver::Optional);
        if (c.heard) {
            EXPECT_EQ(listeners[0]->heard, std::vector<std::string>{c.heard}) << c.op;
            EXPECT_EQ(log().count(LogLevel::Error), 0u) << c.op;
        } else {
            EXPECT_TRUE(listeners[0]->heard.empty()) << c.op;
            EXPECT_EQ(log().count(LogLevel::Error), 1u) << c.op;
        }
    }
}

TEST_F(Messages, RequiredReceiverLogsOneLineWhenNobodyAnswers) {
    // Without a Receiver argument, a send that finds nobody returns 0 and logs an error.
    EXPECT_EQ(sendMessage(root, "Nobody"), 0);
    EXPECT_EQ(log().count(LogLevel::Error), 1u);
    EXPECT_TRUE(log().contains("\"Nobody\" sent to \"Root\" has no receiver!", LogLevel::Error));
    sendMessage(root, "Nobody", {}, Receiver::Optional);
    // Still 1, the error from the first send: the optional one added nothing.
    EXPECT_EQ(log().count(LogLevel::Error), 1u);
}

TEST_F(Messages, InternedNameAndTextLookupCallTheSameOperation) {
    static const Name plain("Plain");
    EXPECT_EQ(sendMessage(root, plain), 1);
    EXPECT_EQ(sendMessage(root, std::string_view("Plain")), 1);
    EXPECT_EQ(listeners[0]->heard.size(), 2u);
}

TEST_F(Messages, ReferencesReadAsNoneOnceTheTargetIsDestroyed) {
    Ref<GameObject> object(child);
    // Grandchild's listener, which goes away because its object sits under the destroyed Child.
    Ref<Listener> component(listeners[2]);
    engine->destroy(child);
    // The destruction has not taken effect until a frame has run, so the reference still resolves
    // here. After frames(1) child, grandchild and their listeners are gone and must not be
    // touched, which rules out calling heard() too.
    EXPECT_TRUE(object.get());
    frames(1);
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_EQ(component.get(), nullptr);
    EXPECT_FALSE(object);
    // the freed slot is reused by a new object, and the old reference still reads none
    GameObject& fresh = engine->createObject("Fresh");
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_EQ(Ref<GameObject>(fresh).get(), &fresh);
}

TEST_F(Messages, FindByNamePathTagAndType) {
    child.setTag("Player");
    EXPECT_EQ(engine->find("Child"), &child);
    EXPECT_EQ(engine->find("Root/Child/Grandchild"), &grandchild);
    EXPECT_EQ(engine->find("/Child"), nullptr) << "a leading slash asks for a root";
    EXPECT_EQ(engine->findWithTag("Player"), &child);
    EXPECT_EQ(engine->findObjectsOfType<Listener>().size(), 3u);
    child.setActive(false);
    EXPECT_EQ(engine->find("Child"), nullptr) << "inactive objects can't be found";
    EXPECT_EQ(engine->findWithTag("Player"), nullptr);
    EXPECT_TRUE(engine->findAllWithTag("Player").empty());
    EXPECT_EQ(root.transform().find("Child/Grandchild"), &grandchild.transform())
        << "relative finds see inactive";
    // Only Root's listener is left, as Grandchild counts as inactive under Child. Passing true
    // brings the count back to three.
    EXPECT_EQ(engine->findObjectsOfType<Listener>().size(), 1u);
    EXPECT_EQ(engine->findObjectsOfType<Listener>(true).size(), 3u);
}
