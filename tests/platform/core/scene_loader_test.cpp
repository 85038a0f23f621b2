/*
 * Tests how scene and template JSON is parsed, how objects are built from it, and how the engine
 * loads scenes. A fixture registers the test classes and writes a small content folder once per
 * suite, then gives each test its own engine. Its build() helper parses text, builds objects
 * inside an Engine::Construction and finishes or cancels it. A table of faulty scenes goes through
 * that helper, each entry tied to its error message, while other tests build good scenes and read
 * the objects back. The last test uses the engine's own loading calls and checks that a refusal
 * leaves the open scene alone.
 */
#include "platform/core/scene_loader.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "platform/core/async_load.h"
#include "platform/core/engine.h"
#include "platform/core/template_library.h"
#include "support/fixture_file.h"
#include "support/temp_folder.h"

namespace kestrel {
namespace {

// Stands in for a file path when text is parsed directly, and starts the expected error messages.
// It has to be defined above kBadScenes: globals in one file are initialised in order, and that
// table builds its strings from it.
const std::string kLabel = "content/scenes/x.json";

// A target for references. Its id tells the tests which object a path reached, which matters where
// two objects share a name.
class SceneMarker : public Behaviour {
public:
    int id = 0;
    static void describe(Describe<SceneMarker>& d) { d.field("id", &SceneMarker::id); }
};

// A behaviour with a field of every kind a scene file can set.
class SceneProbe : public Behaviour {
public:
    // The defaults here differ from the values SetsFieldsOfEveryKind loads, so that test can't
    // pass on a field the loader left alone.
    bool flag = false;
    // Takes whole numbers that fit an int: 1.5 is refused, and so is 3000000000, which is above
    // 2147483647. Both give the same message.
    int count = 0;
    float speed = 0;
    std::string label;
    Vector2 size{0, 0};
    Vector3 offset{0, 0, 0};
    // A file gives this as three angles in degrees, not as four quaternion components; the
    // RotationGivenFour entry checks that four numbers are refused.
    Quaternion turn{1, 0, 0, 0};
    // Alpha starts at 0 so that a colour given as three numbers shows where its alpha comes from:
    // it must read 1 after loading.
    Color tint{0, 0, 0, 0};
    // The three single references cover the kinds a path can resolve to: the object itself, its
    // transform, or a component on it. The last can fail even when the object exists, if it lacks
    // that component.
    Ref<GameObject> target;
    Ref<Transform> node;
    Ref<SceneMarker> marker;
    // An entry may be null, and then keeps its place in the list as an empty reference.
    std::vector<Ref<SceneMarker>> markers;
    // Starts non-empty to tell replacing from appending: loading [1, 2.0, 3] must give three
    // elements, not five, and loading [] must give none.
    std::vector<int> counts{9, 9};
    std::vector<Vector3> points;
    // Holds a template by name. A name without a file under templates/ makes the build fail, even
    // though nothing is instantiated from this field.
    TemplateRef spawn;
    // Records that onCreate ran. It is not described to the registry, since the hook sets it and
    // not a file.
    bool created = false;

    // Lets a test see whether the creation hook ran, which depends on the object being active in
    // the hierarchy when construction finishes.
    void onCreate() override { created = true; }

    // The strings are the keys used under "fields" in a file, and they also appear in the paths of
    // error messages. Changing one breaks both the scenes and the expected messages below.
    static void describe(Describe<SceneProbe>& d) {
        d.field("flag", &SceneProbe::flag)
            .field("count", &SceneProbe::count)
            .field("speed", &SceneProbe::speed)
            .field("label", &SceneProbe::label)
            .field("size", &SceneProbe::size)
            .field("offset", &SceneProbe::offset)
            .field("turn", &SceneProbe::turn)
            .field("tint", &SceneProbe::tint)
            .field("target", &SceneProbe::target)
            .field("node", &SceneProbe::node)
            .field("marker", &SceneProbe::marker)
            .field("markers", &SceneProbe::markers)
            .field("counts", &SceneProbe::counts)
            .field("points", &SceneProbe::points)
            .field("spawn", &SceneProbe::spawn);
    }
};

// A component that is not a behaviour: it has no enabled flag.
class ScenePlain : public Component {
public:
    float weight = 1;
    static void describe(Describe<ScenePlain>& d) { d.field("weight", &ScenePlain::weight); }
};

// The strings are what a component's "type" must say; a scene that names an unregistered class is
// refused, so this has to run before the first parse. It runs once for each suite built on
// SceneFiles, so in a full run the same names are added to the shared registry again.
void registerTestClasses() {
    ClassRegistry& registry = ClassRegistry::instance();
    registry.add<SceneMarker>("SceneMarker");
    registry.add<SceneProbe>("SceneProbe");
    registry.add<ScenePlain>("ScenePlain");
}

void writeFile(const std::filesystem::path& path, std::string_view text) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the file is complete on disk
    // when the function returns.
    std::ofstream(path) << text;
}

// Templates as files, so that the library's real lookup is what the scenes use.
void makeContentDir(const std::filesystem::path& dir) {
    // Gives scenes both an index and a name, because the last test asks for them in both ways. The
    // three faulty ones fail at different stages: BadReference while building, NotJson and
    // Overflow while parsing.
    writeFile(dir / "build.json", R"({"scenes": [
        {"index": 0, "name": "Good", "file": "scenes/good.json"},
        {"index": 1, "name": "BadReference", "file": "scenes/bad_reference.json"},
        {"index": 2, "name": "NotJson", "file": "scenes/not_json.json"},
        {"index": 3, "name": "Overflow", "file": "scenes/overflow.json"}]})");
    writeFile(dir / "scenes/good.json", R"({"name": "Good", "objects": [
        {"name": "Player", "components": [{"type": "SceneProbe"}]}]})");
    // Well-formed and with known keys, so it parses; the fault shows only when "Camera" is looked
    // up among the built objects.
    writeFile(dir / "scenes/bad_reference.json", R"({"objects": [{"name": "Player",
        "components": [{"type": "SceneProbe", "fields": {"target": {"ref": "Camera"}}}]}]})");
    writeFile(dir / "scenes/not_json.json", "{");
    // 1e400 is legal JSON syntax but larger than a double can hold (about 1.8e308), so the parser
    // itself refuses it.
    writeFile(dir / "scenes/overflow.json",
              R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})");
    // Paths inside a template start below its root: "." is the root and "Lid" its child. In a
    // scene the same child is reached through the root's name, as in "Barrel A/Lid".
    writeFile(dir / "templates/Barrel.json", R"({
        "name": "Barrel", "tag": "Prop", "layer": 3, "position": [0, 0.5, 0],
        "components": [{"type": "SceneProbe", "fields": {
            "target": {"ref": "."}, "node": {"ref": "Lid"}, "marker": {"ref": "Lid"}, "count": 5}}],
        "children": [{"name": "Lid", "components": [{"type": "SceneMarker", "fields": {"id": 1}}]}]})");
    // A template made from another: the root is a Barrel, named after this template.
    writeFile(dir / "templates/BigBarrel.json", R"({"template": "Barrel", "scale": [2, 2, 2]})");
    // Two instances of one template side by side, each with its own Lid. This shows whether
    // references inside an instance stay inside it, while the outer root can still point at one of
    // the two.
    writeFile(dir / "templates/Pair.json", R"({
        "name": "Pair",
        "components": [{"type": "SceneProbe", "fields": {"target": {"ref": "Right"}}}],
        "children": [{"template": "Barrel", "name": "Left"}, {"template": "Barrel", "name": "Right"}]})");
    // No object called Nope exists under this root, so the reference fails in the template itself,
    // whatever scene uses it.
    writeFile(dir / "templates/BrokenRef.json", R"({
        "name": "BrokenRef",
        "components": [{"type": "SceneProbe", "fields": {"target": {"ref": "Nope"}}}]})");
    writeFile(dir / "templates/BadClass.json", R"({"components": [{"type": "Foo"}]})");
    // This template and the next contain each other. Expanding them without a check would never
    // end, so the loader has to report the chain LoopA > LoopB > LoopA.
    writeFile(dir / "templates/LoopA.json", R"({"children": [{"template": "LoopB"}]})");
    writeFile(dir / "templates/LoopB.json", R"({"children": [{"template": "LoopA"}]})");
}

// The content folder is shared by the tests of a suite, which only read from it. The engine and
// the list of roots are new for each test, so objects of one test can't affect the counts of
// another.
class SceneFiles : public testing::Test {
protected:
    // GoogleTest calls this before it constructs the first fixture object of a suite. The order
    // matters, as the constructor reads contentDir_ through options().
    static void SetUpTestSuite() {
        registerTestClasses();
        contentDir_ = new TempFolder("kestrel-scene-loader-test");
        makeContentDir(contentDir_->path());
    }
    static void TearDownTestSuite() {
        // The folder object belongs to this static pointer. Clearing it afterwards matters because
        // the derived suite uses the same pointer and sets it again in its own setup.
        delete contentDir_;
        contentDir_ = nullptr;
    }

    // options() is static, so it can be called here before any member of the fixture exists.
    SceneFiles() : engine(options()) {}

    // Parses and builds as a scene load does, and runs the hooks when it succeeds.
    Status build(std::string_view json) {
        SceneParse parsed = parseSceneText(json, kLabel);
        // A parse failure is signalled by null data, with the reason in the status. Returning here
        // means that no construction is opened and no object made for text that didn't parse.
        if (!parsed.data) return parsed.status;
        // Opened before the first object is built and ended by finish() or cancel() below, so that
        // hooks don't run on a half-built scene whose references may still be unresolved.
        Engine::Construction construction(engine);
        // The null parent makes the objects roots of the scene. Pointers to them arrive in roots,
        // in file order, which the index given to root() relies on.
        Status status = buildObjects(*parsed.data, engine, nullptr, roots);
        if (status)
            construction.finish();
        else
            construction.cancel();
        // Returned after the construction has been ended, so a caller that counts objects sees the
        // state after cancel().
        return status;
    }

    // Uses EXPECT because ASSERT macros work only in functions that return void. A bad index is
    // therefore recorded first, and at() then throws, which ends the test instead of reading past
    // the vector.
    GameObject& root(size_t index) {
        EXPECT_LT(index, roots.size());
        return *roots.at(index);
    }

    static EngineOptions options() {
        EngineOptions options;
        options.contentDir = contentDir_->path();
        // Turns off the echo only; the lines are still kept in engine.log(), where the last test
        // reads them.
        options.echoLog = false;
        return options;
    }

    // Created in SetUpTestSuite and deleted in TearDownTestSuite; null outside that span, when
    // options() must not be called.
    static inline TempFolder* contentDir_ = nullptr;
    Engine engine;
    // Plain pointers to objects made in this fixture's engine; nothing here deletes them.
    std::vector<GameObject*> roots;
};

// The scene file around one SceneProbe with the given fields.
std::string probeScene(const std::string& fields) {
    // The argument is pasted between the braces as it is, so it must be the text of members, such
    // as "count": 1, without braces of its own. The text before it is 81 characters long, and
    // error columns in the table depend on that: in "speed": 1e400 the key, colon and space take 9
    // more, so the number starts at column 91.
    return R"({"objects": [{"name": "Player", "components": [{"type": "SceneProbe", "fields": {)" +
           fields + "}}]}]}";
}

// Fits probeScene, where the component is the first of the first object. The field may go deeper,
// as "offset/1" for an element or "target/ref" for a key inside the value.
std::string fieldFault(const std::string& field, const std::string& message) {
    return kLabel + ": /objects/0/components/0/fields/" + field + ": " + message;
}

// Objects nested `levels` deep below one root.
std::string nestedScene(int levels) {
    // With levels = 1 the result is {"objects": [{"name": "A", "children": [{"name": "A"}]}]}.
    // There are levels + 1 objects in all. Each level adds two brackets to the three of the outer
    // text, so 201 levels nest 405 deep, below the parser's 512, and the loader's own limit of 200
    // is the one that is hit.
    std::string json = R"({"objects": [{"name": "A")";
    for (int i = 0; i < levels; ++i)
        json += R"(, "children": [{"name": "A")";
    // Closes each child and the array that holds it, from the inside out; the return line then
    // closes the root, the list and the file.
    for (int i = 0; i < levels; ++i)
        json += "}]";
    return json + "}]}";
}

// Gives the path of the deepest object in nestedScene(levels): for 2 it is
// /objects/0/children/0/children/0.
std::string nestedPath(int levels) {
    std::string path = "/objects/0";
    for (int i = 0; i < levels; ++i)
        path += "/children/0";
    return path;
}

// One row of the table: a scene text that must be refused, and the message it must give.
struct BadScene {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits and
    // underscores, as GoogleTest demands.
    const char* name;
    // A std::string keeps its length, so a text may hold a NUL byte, as the FuzzRawByteInString
    // fixture does, and reach the parser whole.
    std::string json;
    std::string error;  // the whole message, or its start when prefixOnly
    bool prefixOnly = false;
};

// The depth entries are tied to the parser's limit of 512. probeScene has 6 brackets open before a
// field's value, which here starts at column 91; 506 more reach 512 at column 596, so the next
// one, at column 597, is refused. HugeValueShownShort opens only 500, gets past the parser and
// fails as a wrong type. Its value is cut to 37 characters plus "...", 40 in all.
const BadScene kBadScenes[] = {
    {"NotJson", R"({"objects": [})", kLabel + ": not valid JSON: parse error at line 1, column 14",
     true},
    {"TopLevelNotAnObject", "[1, 2]", kLabel + ": top level: expected an object, got [1,2]"},
    {"UnknownTopLevelKey", R"({"object": []})",
     kLabel + ": /object: unknown key (a scene file has \"name\" and \"objects\")"},
    {"ObjectsNotAnArray", R"({"objects": {}})", kLabel + ": /objects: expected an array, got {}"},
    {"ObjectWithoutName", R"({"objects": [{"tag": "Player"}]})",
     kLabel + ": /objects/0: an object needs a \"name\""},
    {"NameWithSlash", R"({"objects": [{"name": "A/B"}]})",
     kLabel + ": /objects/0/name: an object name can't contain '/', which separates the names of "
              "a reference path"},
    {"UnknownObjectKey", R"({"objects": [{"name": "A", "postion": [0, 0, 0]}]})",
     kLabel + ": /objects/0/postion: unknown key (an object has name, tag, layer, active, "
              "position, rotation, scale, components, children, template or set)"},
    {"LayerAboveRange", R"({"objects": [{"name": "A", "layer": 32}]})",
     kLabel + ": /objects/0/layer: expected a layer from 0 to 31, got 32"},
    {"LayerBelowRange", R"({"objects": [{"name": "A", "layer": -1}]})",
     kLabel + ": /objects/0/layer: expected a layer from 0 to 31, got -1"},
    {"EmptyTag", R"({"objects": [{"name": "A", "tag": ""}]})",
     kLabel + ": /objects/0/tag: expected a tag name, got \"\""},
    {"ActiveNotBool", R"({"objects": [{"name": "A", "active": "no"}]})",
     kLabel + ": /objects/0/active: expected true or false, got \"no\""},
    {"PositionTooShort", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
     kLabel + ": /objects/0/position: expected an array of 3 numbers, got [1,2]"},
    {"RotationElementNotNumber", R"({"objects": [{"name": "A", "rotation": [0, "90", 0]}]})",
     kLabel + ": /objects/0/rotation/1: expected a number, got \"90\""},
    {"ComponentWithoutType", R"({"objects": [{"name": "A", "components": [{"fields": {}}]}]})",
     kLabel + ": /objects/0/components/0: a component needs a \"type\""},
    {"UnknownClass", R"({"objects": [{"name": "A", "components": [{"type": "Foo"}]}]})",
     kLabel + ": /objects/0/components/0/type: unknown class \"Foo\""},
    {"UnknownComponentKey",
     R"({"objects": [{"name": "A", "components": [{"type": "SceneMarker", "feilds": {}}]}]})",
     kLabel + ": /objects/0/components/0/feilds: unknown key (a component has type, enabled and "
              "fields)"},
    {"EnabledOnPlainComponent",
     R"({"objects": [{"name": "A", "components": [{"type": "ScenePlain", "enabled": false}]}]})",
     kLabel + ": /objects/0/components/0/enabled: ScenePlain is not a behaviour and has no "
              "enabled flag"},
    {"UnknownField", probeScene(R"("speeed": 1)"),
     fieldFault("speeed", "SceneProbe has no field \"speeed\"")},
    {"BoolGivenNumber", probeScene(R"("flag": 1)"),
     fieldFault("flag", "expected true or false, got 1")},
    {"IntGivenFraction", probeScene(R"("count": 1.5)"),
     fieldFault("count", "expected an integer, got 1.5")},
    {"IntOutOfRange", probeScene(R"("count": 3000000000)"),
     fieldFault("count", "expected an integer, got 3000000000")},
    {"FloatGivenString", probeScene(R"("speed": "fast")"),
     fieldFault("speed", "expected a number, got \"fast\"")},
    {"StringGivenNumber", probeScene(R"("label": 5)"),
     fieldFault("label", "expected a string, got 5")},
    {"Vector2GivenThree", probeScene(R"("size": [1, 2, 3])"),
     fieldFault("size", "expected an array of 2 numbers, got [1,2,3]")},
    {"Vector3ElementNotNumber", probeScene(R"("offset": [1, null, 3])"),
     fieldFault("offset/1", "expected a number, got null")},
    {"RotationGivenFour", probeScene(R"("turn": [0, 0, 0, 1])"),
     fieldFault("turn", "expected an array of 3 numbers, got [0,0,0,1]")},
    {"ColorGivenFive", probeScene(R"("tint": [1, 1, 1, 1, 1])"),
     fieldFault("tint", "expected an array of 3 or 4 numbers, got [1,1,1,1,1]")},
    {"ReferenceGivenString", probeScene(R"("target": "Player")"),
     fieldFault("target", "expected {\"ref\": \"path\"} or null, got \"Player\"")},
    {"ReferencePathNotString", probeScene(R"("target": {"ref": 3})"),
     fieldFault("target/ref", "expected a path, got 3")},
    {"ReferenceBadPath", probeScene(R"("target": {"ref": "A//B"})"),
     fieldFault("target/ref",
                "bad path \"A//B\": names of objects separated by '/', as \"Player/Camera\"")},
    {"RootPathInScene", probeScene(R"("target": {"ref": "."})"),
     fieldFault("target/ref",
                "\".\" names a template's root; a scene path starts with a root object's name")},
    {"ListGivenObject", probeScene(R"("counts": {"0": 1})"),
     fieldFault("counts", "expected an array, got {\"0\":1}")},
    {"ListElementWrongType", probeScene(R"("counts": [1, "two"])"),
     fieldFault("counts/1", "expected an integer, got \"two\"")},
    {"AssetGivenNumber", probeScene(R"("spawn": 3)"),
     fieldFault("spawn", "expected the name of a template or null, got 3")},
    {"FaultInNestedChild", R"({"objects": [{"name": "A", "children": [{"name": "B"},
        {"name": "C", "components": [{"type": "SceneProbe", "fields": {"count": "x"}}]}]}]})",
     kLabel + ": /objects/0/children/1/components/0/fields/count: expected an integer, got \"x\""},
    {"NestedTooDeep", nestedScene(201),
     kLabel + ": " + nestedPath(201) + ": objects nested deeper than 200 levels"},
    {"HugeValueShownShort",
     probeScene(R"("count": )" + std::string(500, '[') + std::string(500, ']')),
     fieldFault("count", "expected an integer, got " + std::string(37, '[') + "...")},
    // Refused before parsing: nothing recursive ever sees it.
    {"NestedBeyondTheParserLimit",
     probeScene(R"("count": )" + std::string(100000, '[') + std::string(100000, ']')),
     kLabel + ": not valid JSON: parse error at line 1, column 597: nested deeper than 512 levels"},
    {"NumberBeyondADouble", probeScene(R"("speed": 1e400)"),
     kLabel + ": not valid JSON: parse error at line 1, column 91: number overflow parsing "
              "'1e400'"},
    // Control characters and bytes that are not UTF-8 reach the line escaped, never raw.
    {"ControlCharactersInKey", probeScene(R"("sp\need\u001b[31m": 1)"),
     fieldFault("sp\\need\\x1b[31m", "SceneProbe has no field \"sp\\need\\x1b[31m\"")},
    {"ControlCharactersInReference", probeScene(R"("target": {"ref": "Pla\u001b[2Jyer\t"})"),
     fieldFault("target", "no object \"Pla\\x1b[2Jyer\\t\" in the scene")},
    {"NotUtf8", "{\"objects\": [{\"name\": \"\xff\"}]}",
     kLabel + ": not valid JSON: parse error at line 1, column 24: syntax error while parsing "
              "value - invalid string: ill-formed UTF-8 byte; last read: '\"\\xff'"},
    // Found by fuzzing.
    {"FuzzNumberOverflow", fixtureFile("bad/scene_file/number-overflow.json"),
     kLabel +
         ": not valid JSON: parse error at line 1, column 1: number overflow parsing '8e8988'"},
    {"FuzzRawByteInString", fixtureFile("bad/scene_file/raw-byte-in-string.json"),
     kLabel +
         ": not valid JSON: parse error at line 1, column 4: syntax error while parsing value - "
         "invalid string: control character U+0000 (NUL) must be escaped to \\u0000; last read: "
         "'\"\\x7f<U+0000>'"},
    {"BadTemplateName", R"({"objects": [{"template": "../secrets"}]})",
     kLabel + ": /objects/0/template: bad template name \"../secrets\": a template is named by "
              "its file name under templates/"},
    {"TemplateInstanceWithComponents", R"({"objects": [{"template": "Barrel", "components": []}]})",
     kLabel + ": /objects/0/components: a template instance takes no components; give them to "
              "the template itself"},
    {"SetOnAPlainObject", R"({"objects": [{"name": "A", "set": []}]})",
     kLabel + ": /objects/0/set: only a template instance takes \"set\""},
    {"SetFieldUnknown",
     R"({"objects": [{"template": "Barrel", "set": [{"type": "SceneProbe", "fields": {"cont": 1}}]}]})",
     kLabel + ": /objects/0/set/0/fields/cont: SceneProbe has no field \"cont\""},
    // Faults that only building can find.
    {"SetOnAMissingObject",
     R"({"objects": [{"template": "Barrel", "set": [{"object": "Lod", "type": "SceneMarker"}]}]})",
     kLabel + ": /objects/0/set/0: template \"Barrel\" has no object \"Lod\""},
    {"SetOnAMissingComponent",
     R"({"objects": [{"template": "Barrel", "set": [{"object": "Lid", "type": "SceneProbe"}]}]})",
     kLabel + ": /objects/0/set/0/type: object \"Lid\" of template \"Barrel\" has no SceneProbe"},
    {"ReferenceDoesNotResolve",
     R"({"objects": [{"name": "Player", "children": [{"name": "Eyes"}],
        "components": [{"type": "SceneProbe", "fields": {"target": {"ref": "Player/Camera"}}}]}]})",
     kLabel + ": /objects/0/components/0/fields/target: no object \"Player/Camera\" in the scene"},
    {"ReferenceToObjectLackingComponent", probeScene(R"("marker": {"ref": "Player"})"),
     fieldFault("marker", "object \"Player\" has no SceneMarker")},
    {"ListReferenceDoesNotResolve", probeScene(R"("markers": [null, {"ref": "Nope"}])"),
     fieldFault("markers/1", "no object \"Nope\" in the scene")},
    {"UnknownTemplate", R"({"objects": [{"template": "Missing"}]})",
     kLabel + ": /objects/0/template: unknown template \"Missing\" (no file "
              "content/templates/Missing.json)"},
    {"AssetNamesUnknownTemplate", probeScene(R"("spawn": "Missing")"),
     fieldFault("spawn", "unknown template \"Missing\" (no file content/templates/Missing.json)")},
    {"FaultInTemplateFile", R"({"objects": [{"template": "BadClass"}]})",
     kLabel + ": /objects/0/template: content/templates/BadClass.json: /components/0/type: "
              "unknown class \"Foo\""},
    {"ReferenceInTemplateDoesNotResolve", R"({"objects": [{"template": "BrokenRef"}]})",
     kLabel + ": /objects/0/template: content/templates/BrokenRef.json: "
              "/components/0/fields/target: no object \"Nope\" under the template's root"},
    {"TemplateContainsItself", R"({"objects": [{"name": "A"}, {"template": "LoopA"}]})",
     kLabel + ": /objects/1/template: content/templates/LoopA.json: /children/0/template: "
              "content/templates/LoopB.json: /children/0/template: template \"LoopA\" contains "
              "itself (LoopA > LoopB > LoopA)"},
};

// GoogleTest finds this through the namespace of BadScene, so it has to stay beside the type.
// Printing the name alone keeps the JSON out of the test output, where one entry would add 200,000
// brackets.
void PrintTo(const BadScene& bad, std::ostream* out) {
    *out << bad.name;
}

// Inherits the suite setup as well, so this suite registers the classes and writes a content
// folder of its own.
class BadSceneFiles : public SceneFiles, public testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneFiles, GiveOneErrorNamingFileAndPath) {
    const BadScene& bad = GetParam();
    // Taken before the build, so the later comparison shows exactly what the refused scene left
    // behind.
    const size_t objectsBefore = engine.objectCount();
    Status status = build(bad.json);
    // Stops here if the scene was accepted, since there would be no error message to compare.
    ASSERT_FALSE(status.ok());
    // Only the NotJson entry uses the prefix, leaving the parser's own wording after the position
    // open. substr copes with a message shorter than expected: it returns what there is and the
    // comparison fails.
    if (bad.prefixOnly)
        EXPECT_EQ(status.message().substr(0, bad.error.size()), bad.error);
    else
        EXPECT_EQ(status.message(), bad.error);
    // Messages end up as single log lines, so line breaks taken from the file's text must arrive
    // escaped. The ControlCharactersInKey entry puts one into a key to check this.
    EXPECT_EQ(status.message().find('\n'), std::string::npos);
    EXPECT_EQ(engine.objectCount(), objectsBefore) << "a refused build leaves no object behind";
}

// Names each test after its table entry instead of its index, so adding a row doesn't rename the
// others.
INSTANTIATE_TEST_SUITE_P(SceneLoader, BadSceneFiles, testing::ValuesIn(kBadScenes),
                         [](const auto& test) { return std::string(test.param.name); });

// The path to open and the label to show are separate arguments. The message must carry the label,
// not the path of the temporary folder.
TEST_F(SceneFiles, MissingFileNamesTheLabel) {
    SceneParse parsed = parseSceneFile(contentDir_->file("scenes/none.json"), kLabel);
    EXPECT_EQ(parsed.data, nullptr);
    EXPECT_EQ(parsed.status.message(), kLabel + ": cannot read file");
}

// Compares with a tolerance because rotations go through floats: a quarter turn leaves tiny
// remainders where the exact result is 0. Failures are reported at these lines, not at the
// caller's.
void expectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// The accepting side of the depth limit: 200 levels build, while NestedTooDeep in the table shows
// 201 refused. The count is the root plus 200 nested objects, in an engine that holds nothing
// else.
TEST_F(SceneFiles, DeepButBoundedNestingBuilds) {
    ASSERT_TRUE(build(nestedScene(200)).ok());
    EXPECT_EQ(engine.objectCount(), 201u);
}

TEST_F(SceneFiles, SetsFieldsOfEveryKind) {
    // Some values are chosen for their edge cases: 2.0 in "counts" is a whole number and so a
    // valid int, "tint" leaves out alpha, and "target" names an object that comes later in the
    // file.
    ASSERT_TRUE(build(R"({"name": "Fields", "objects": [
        {"name": "Player", "tag": "Player", "layer": 8, "position": [1, 2, 3],
         "rotation": [0, 90, 0], "scale": [2, 2, 2],
         "components": [{"type": "SceneProbe", "enabled": false, "fields": {
            "flag": true, "count": 7, "speed": 2.5, "label": "hello", "size": [3, 4],
            "offset": [1, -1, 0.5], "turn": [90, 90, 0], "tint": [0.5, 0.25, 1],
            "target": {"ref": "Gun"}, "node": {"ref": "Player/Camera"}, "marker": {"ref": "Gun"},
            "counts": [1, 2.0, 3], "points": [[1, 0, 0], [0, 1, 0]], "spawn": "Barrel"}},
          {"type": "ScenePlain", "fields": {"weight": 4}}],
         "children": [{"name": "Camera"}]},
        {"name": "Gun", "components": [{"type": "SceneMarker", "fields": {"id": 4}}]}]})"));
    // Camera is a child, so only Player and Gun count as roots. Stopping here protects the root()
    // calls that follow.
    ASSERT_EQ(roots.size(), 2u);
    GameObject& player = root(0);
    EXPECT_EQ(player.name(), "Player");
    EXPECT_EQ(player.tag(), "Player");
    EXPECT_EQ(player.layer(), 8);
    expectNear(player.transform().localPosition(), {1, 2, 3});
    expectNear(player.transform().localScale(), {2, 2, 2});
    // +90° about y turns forward into right.
    expectNear(player.transform().localRotation() * Vector3(0, 0, 1), {1, 0, 0});

    auto* probe = player.getComponent<SceneProbe>();
    ASSERT_NE(probe, nullptr);
    // "enabled" belongs to the component entry, beside "fields", and is set even though SceneProbe
    // describes no such field.
    EXPECT_FALSE(probe->enabled());
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->count, 7);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->label, "hello");
    EXPECT_EQ(probe->size, Vector2(3, 4));
    EXPECT_EQ(probe->offset, Vector3(1, -1, 0.5f));
    // z, then x, then y: the x turn tilts forward down, and the y turn leaves straight down be.
    expectNear(probe->turn * Vector3(0, 0, 1), {0, -1, 0});
    // Three numbers were given; the fourth, alpha, is filled in as 1 and replaces the field's
    // default of 0.
    EXPECT_EQ(probe->tint, (Color{0.5f, 0.25f, 1, 1}));
    GameObject& gun = root(1);
    EXPECT_EQ(probe->target.get(), &gun) << "a reference may name an object later in the file";
    // A scene path begins with the root's name, Player/Camera, while find() starts below the
    // object it is called on, so here the name alone is enough.
    EXPECT_EQ(probe->node.get(), player.transform().find("Camera"));
    EXPECT_EQ(probe->marker.get(), gun.getComponent<SceneMarker>());
    EXPECT_EQ(probe->counts, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(probe->points.size(), 2u);
    EXPECT_EQ(probe->points[1], Vector3(0, 1, 0));
    EXPECT_EQ(probe->spawn.name, "Barrel");
    EXPECT_FLOAT_EQ(player.getComponent<ScenePlain>()->weight, 4);
    EXPECT_EQ(gun.getComponent<SceneMarker>()->id, 4);
}

// Checks that null holds its position: were it dropped, the reference to C would move from index 2
// to index 1. "B/C" also shows that list elements take full paths.
TEST_F(SceneFiles, ListsOfReferencesKeepOrderAndGaps) {
    ASSERT_TRUE(build(R"({"objects": [
        {"name": "Player", "components": [{"type": "SceneProbe", "fields": {
            "markers": [{"ref": "A"}, null, {"ref": "B/C"}], "counts": []}}]},
        {"name": "A", "components": [{"type": "SceneMarker", "fields": {"id": 1}}]},
        {"name": "B", "children": [
            {"name": "C", "components": [{"type": "SceneMarker", "fields": {"id": 3}}]}]}]})"));
    auto* probe = root(0).getComponent<SceneProbe>();
    // An ASSERT, because the lines below index the list and follow its references.
    ASSERT_EQ(probe->markers.size(), 3u);
    EXPECT_EQ(probe->markers[0]->id, 1);
    EXPECT_EQ(probe->markers[1].get(), nullptr);
    EXPECT_EQ(probe->markers[2]->id, 3);
    EXPECT_TRUE(probe->counts.empty()) << "an empty list in the file replaces the default";
}

// Two siblings share the name B, which is allowed: both are built, in file order, but a path can
// reach only the first. The ids 1 and 2 tell them apart.
TEST_F(SceneFiles, NestedChildrenInFileOrder) {
    ASSERT_TRUE(build(R"({"objects": [
        {"name": "Player", "components": [{"type": "SceneProbe", "fields": {
            "marker": {"ref": "A/B"}, "node": {"ref": "A/B/C"}}}]},
        {"name": "A", "children": [
            {"name": "B", "components": [{"type": "SceneMarker", "fields": {"id": 1}}],
             "children": [{"name": "C"}]},
            {"name": "B", "components": [{"type": "SceneMarker", "fields": {"id": 2}}]}]}]})"));
    GameObject& a = root(1);
    ASSERT_EQ(a.transform().childCount(), 2u);
    EXPECT_EQ(a.transform().child(1).gameObject().getComponent<SceneMarker>()->id, 2);
    auto* probe = root(0).getComponent<SceneProbe>();
    EXPECT_EQ(probe->marker->id, 1) << "the first of two objects with one name wins";
    // C exists only under the first B, so this also shows that a longer path goes on from the same
    // object that "A/B" finds.
    EXPECT_EQ(probe->node.get(), a.transform().find("B/C"));
}

// Three cases: an active object, an inactive one, and a child that is active itself but sits under
// the inactive one.
TEST_F(SceneFiles, InactiveObjectsAreBuiltInactive) {
    ASSERT_TRUE(build(R"({"objects": [
        {"name": "Shown", "components": [{"type": "SceneProbe"}]},
        {"name": "Hidden", "active": false, "components": [{"type": "SceneProbe"}],
         "children": [{"name": "Inner", "components": [{"type": "SceneProbe"}]}]}]})"));
    GameObject& hidden = root(1);
    GameObject& inner = hidden.transform().child(0).gameObject();
    EXPECT_FALSE(hidden.activeSelf());
    // The child keeps its own flag; only the combined state takes the parent into account. Code
    // that turns the parent on later can rely on that flag.
    EXPECT_TRUE(inner.activeSelf());
    EXPECT_FALSE(inner.activeInHierarchy());
    EXPECT_TRUE(root(0).getComponent<SceneProbe>()->created);
    // The components exist and can be fetched, but their creation hook has not run, because
    // neither object is active in the hierarchy.
    EXPECT_FALSE(hidden.getComponent<SceneProbe>()->created);
    EXPECT_FALSE(inner.getComponent<SceneProbe>()->created);
}

// Places the same template twice, once with several overrides and once with one, so that a value
// leaking from one instance to the other would show.
TEST_F(SceneFiles, TemplateInstancesTakeOverridesAndResolveWithinThemselves) {
    ASSERT_TRUE(build(R"({"objects": [
        {"template": "Barrel", "name": "Barrel A", "position": [1, 0, 0], "layer": 4},
        {"template": "Barrel", "active": false},
        {"name": "Watcher", "components": [{"type": "SceneProbe", "fields": {
            "node": {"ref": "Barrel A/Lid"}}}]}]})"));
    ASSERT_EQ(roots.size(), 3u);
    GameObject& a = root(0);
    GameObject& b = root(1);
    EXPECT_EQ(a.name(), "Barrel A");
    EXPECT_EQ(a.tag(), "Prop") << "what the instance does not override stays the template's";
    EXPECT_EQ(a.layer(), 4);
    // An override replaces the template's position as a whole and is not added to it: the template
    // has y = 0.5, yet this instance is at y = 0.
    expectNear(a.transform().localPosition(), {1, 0, 0});
    EXPECT_TRUE(a.activeSelf());
    EXPECT_EQ(b.name(), "Barrel");
    EXPECT_EQ(b.layer(), 3);
    expectNear(b.transform().localPosition(), {0, 0.5f, 0});
    EXPECT_FALSE(b.activeSelf());

    // Runs over both instances, the inactive one included, since references are resolved whether
    // or not an object is active.
    for (GameObject* barrel : {&a, &b}) {
        auto* probe = barrel->getComponent<SceneProbe>();
        EXPECT_EQ(probe->target.get(), barrel) << "\".\" is the instance's own root";
        EXPECT_EQ(probe->node.get(), barrel->transform().find("Lid"));
        EXPECT_EQ(probe->marker->id, 1);
        EXPECT_EQ(probe->count, 5);
    }
    EXPECT_EQ(root(2).getComponent<SceneProbe>()->node.get(), a.transform().find("Lid"))
        << "a scene path reaches into a template instance";
}

// A "set" entry picks a component by type on the object at the path "object", counted from the
// instance's root; without a path it is the root itself. The Plain placement comes after the
// changed one to show that the template is left as it was.
TEST_F(SceneFiles, PlacementsSetFieldsOfTheTemplatesObjects) {
    ASSERT_TRUE(build(R"({"objects": [
        {"name": "Goal"},
        {"template": "Barrel", "name": "Set", "set": [
            {"type": "SceneProbe", "fields": {"count": 7, "target": {"ref": "Goal"}}},
            {"object": "Lid", "type": "SceneMarker", "enabled": false, "fields": {"id": 4}}]},
        {"template": "Barrel", "name": "Plain"},
        {"template": "Pair", "set": [{"object": "Right/Lid", "type": "SceneMarker",
                                      "fields": {"id": 9}}]}]})"));
    GameObject& set = root(1);
    auto* probe = set.getComponent<SceneProbe>();
    EXPECT_EQ(probe->count, 7) << "the placement's value wins over the template's";
    // The two kinds of reference resolve in different places: one given in "set" is looked up in
    // the scene, while the template's own "Lid", checked next, stays within the instance.
    EXPECT_EQ(probe->target.get(), &root(0)) << "its references name objects of the scene";
    EXPECT_EQ(probe->node.get(), set.transform().find("Lid")) << "what it leaves stays";
    auto* lid = set.transform().find("Lid")->gameObject().getComponent<SceneMarker>();
    EXPECT_EQ(lid->id, 4);
    EXPECT_FALSE(lid->enabled());

    GameObject& plain = root(2);
    EXPECT_EQ(plain.getComponent<SceneProbe>()->count, 5) << "other placements keep the template's";
    EXPECT_EQ(plain.transform().find("Lid")->gameObject().getComponent<SceneMarker>()->id, 1);

    // Both halves come from the same Barrel template, so Left is the control: its Lid must keep id
    // 1 while Right's gets 9.
    Transform* right = root(3).transform().find("Right");
    Transform* left = root(3).transform().find("Left");
    EXPECT_EQ(right->find("Lid")->gameObject().getComponent<SceneMarker>()->id, 9)
        << "a path reaches into a template inside the template";
    EXPECT_EQ(left->find("Lid")->gameObject().getComponent<SceneMarker>()->id, 1);
}

TEST_F(SceneFiles, TemplatesMadeOfTemplates) {
    ASSERT_TRUE(build(R"({"objects": [{"template": "BigBarrel"}, {"template": "Pair"}]})"));
    GameObject& big = root(0);
    EXPECT_EQ(big.name(), "BigBarrel");
    expectNear(big.transform().localScale(), {2, 2, 2});
    // "." was written in Barrel.json but means the root of BigBarrel here: basing a template on
    // another gives one root, not a Barrel nested under a new object.
    EXPECT_EQ(big.getComponent<SceneProbe>()->target.get(), &big);

    GameObject& pair = root(1);
    Transform* left = pair.transform().find("Left");
    Transform* right = pair.transform().find("Right");
    ASSERT_TRUE(left && right);
    // Pair's own "Right" is looked up from Pair's root, whereas the "Lid" of each half, below, is
    // looked up from that half.
    EXPECT_EQ(pair.getComponent<SceneProbe>()->target.get(), &right->gameObject());
    EXPECT_EQ(left->gameObject().getComponent<SceneProbe>()->node.get(), left->find("Lid"));
    EXPECT_EQ(right->gameObject().getComponent<SceneProbe>()->node.get(), right->find("Lid"));
}

// Builds a template's text under an existing object, the one case here where buildObjects gets a
// parent.
TEST_F(SceneFiles, BuildsUnderAGivenParent) {
    GameObject* holder = nullptr;
    {
        // The holder is made in a construction of its own, whose scope ends before the next one
        // opens, so it is a finished object by the time it serves as parent.
        Engine::Construction construction(engine);
        holder = &engine.createObject("Holder");
        construction.finish();
    }
    // A template's text is a single object, without the "objects" list of a scene. The last
    // argument is the template's name, used because the root gives none.
    SceneParse parsed = parseTemplateText(
        R"({"components": [{"type": "SceneProbe", "fields": {"node": {"ref": "Tip"}}}],
            "children": [{"name": "Tip"}]})",
        "content/templates/Stick.json", "Stick");
    ASSERT_TRUE(parsed.status.ok()) << parsed.status.message();
    Engine::Construction construction(engine);
    // "Tip" has to resolve below the template's own root, though that root is itself a child of
    // Holder. The status converts to bool, as it does in build().
    ASSERT_TRUE(buildObjects(*parsed.data, engine, &holder->transform(), roots));
    construction.finish();
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->name(), "Stick") << "a template root without a name takes the template's";
    EXPECT_EQ(roots[0]->transform().parent(), &holder->transform());
    EXPECT_EQ(roots[0]->getComponent<SceneProbe>()->node.get(), roots[0]->transform().find("Tip"));
}

// A refused load, whatever the way it was asked for and wherever the fault, leaves the scene
// that was there running untouched and says why in exactly one error line.
TEST_F(SceneFiles, RefusedLoadKeepsTheCurrentSceneAndLogsOneLine) {
    ASSERT_TRUE(engine.openScene("Good").ok());
    // The pointers and the count are kept to compare identity later: a reload of the same file
    // would give an equal name but needn't give the same objects.
    Scene* scene = engine.activeScene();
    GameObject* player = engine.find("Player");
    ASSERT_NE(player, nullptr);
    // Held as a Ref so that it can be tested before use in the loop; a plain pointer couldn't tell
    // whether the component is still there.
    Ref<SceneProbe> probe = player->getComponent<SceneProbe>();
    const size_t objects = engine.objectCount();

    // Shared by two refusals, by name and by index, which reach the same file and must report it
    // alike.
    const std::string referenceFault =
        "content/scenes/bad_reference.json: /objects/0/components/0/fields/target: no object "
        "\"Camera\" in the scene";
    // Starts a load and runs frames until it is done. At one millisecond or more per frame, 5000
    // frames allow at least five seconds, so a load that never ends fails the check after the loop
    // instead of hanging the test.
    const auto loadAsync = [&](const char* name) {
        std::shared_ptr<AsyncLoad> load = engine.loadSceneAsync(name);
        // The parse runs on its own thread: give it real time, frame by frame.
        for (int frame = 0; frame < 5000 && !load->isDone(); ++frame) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine.runFrame();
        }
        // Checks both, because the loop also ends when the frames run out.
        EXPECT_TRUE(load->isDone() && load->failed());
    };
    // One way of asking for a load that must be refused. Holding the request as a function lets
    // the loop below make the same checks on all of them.
    struct Refusal {
        // Added to the failure messages, since the loop's line number alone wouldn't say which
        // load went wrong.
        const char* how;
        std::function<void()> load;
        std::string error;  // the start of the logged line
    };
    // The returned statuses are dropped on purpose: what counts here is the log line, which puts
    // "scene load refused: " before the loader's message. The lambdas capture local variables by
    // reference, which is fine as they are called only within this test.
    const Refusal refusals[] = {
        {"text", [&] { (void)engine.openSceneText(R"({"objects": 3})", kLabel); },
         "scene load refused: " + kLabel + ": /objects: expected an array, got 3"},
        {"open by name", [&] { (void)engine.openScene("BadReference"); },
         "scene load refused: " + referenceFault},
        {"open a missing file", [&] { (void)engine.openScene("scenes/none.json"); },
         "scene load refused: scenes/none.json: cannot read file"},
        {"plain load",
         [&] {
             // 1 is the index of BadReference in build.json. This call gives no status to look at,
             // so a frame is run before the log is read.
             engine.loadScene(1);
             engine.runFrame();
         },
         "scene load refused: " + referenceFault},
        {"asynchronous load", [&] { loadAsync("NotJson"); },
         "scene load refused: content/scenes/not_json.json: not valid JSON: parse error at line 1"},
        // The parser's own exception for this one once escaped the loading thread.
        {"asynchronous load of a number beyond a double", [&] { loadAsync("Overflow"); },
         "scene load refused: content/scenes/overflow.json: not valid JSON: parse error at line 1, "
         "column 41: number overflow parsing '1e400'"},
    };
    for (const Refusal& refusal : refusals) {
        // The refusals share one engine, and the scene must survive them one after another.
        // Clearing the log makes the count below cover this refusal alone.
        engine.log().clear();
        refusal.load();
        const std::vector<LogLine> lines = engine.log().lines();
        // Exactly one: none would hide the reason, and two would mean that the fault was reported
        // at more than one level. It also guards the indexing below.
        ASSERT_EQ(lines.size(), 1u) << refusal.how;
        EXPECT_EQ(lines[0].level, LogLevel::Error) << refusal.how;
        EXPECT_EQ(lines[0].text.substr(0, refusal.error.size()), refusal.error) << refusal.how;
        // Compares the pointer, so a scene that was closed and opened again would normally be
        // noticed even though its name is the same.
        EXPECT_EQ(engine.activeScene(), scene) << refusal.how;
        EXPECT_EQ(engine.activeScene()->name(), "Good") << refusal.how;
        EXPECT_EQ(engine.find("Player"), player) << refusal.how;
        // Being found is not enough: the component must still be active and enabled, so the
        // refused load has not paused or switched off the scene.
        EXPECT_TRUE(probe && probe->isActiveAndEnabled()) << refusal.how;
        // Catches objects of the refused scene left behind. BadReference is the telling case,
        // since its Player is built before the reference fails.
        EXPECT_EQ(engine.objectCount(), objects) << refusal.how;
    }
}

}  // namespace
}  // namespace kestrel
