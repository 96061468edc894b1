/*
 * Checks that a scene text with a mistake is refused with an error naming the file, object and
 * field, and that a scene survives a trip through a file on disk. The broken texts sit in one
 * table, and each row becomes a test that compares the LoadError from readSceneText with what the
 * row expects. The other tests go through writeSceneFile and loadSceneFile, which report failure
 * by returning false and filling an error string. Both fixtures register the kinds from Kinds.h
 * first, because the texts name those types.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/SceneFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/assets/Kinds.h"
#include "tests/platform/TempFolder.h"

namespace {

using namespace engine;

// objectId and field are compared whole, while fragment only has to occur somewhere in the
// message. None of the pointers may be null: the test reads the first character of objectId and
// field to see whether they are empty.
struct BrokenCase {
    // Ends up in the GoogleTest name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    const char* text;
    const char* objectId;  // expected in the error, "" for none
    const char* field;
    const char* fragment;  // part of the message
};

std::string withObjects(const std::string& objects) { return R"({"format": 1, "objects": [)" + objects + "]}"; }

// An error must name the object that holds the mistake: in DanglingReference cab is fine and rail
// points at the missing ghost, so rail is expected. In MalformedJson the second line has two
// spaces, nine characters for "objects" with its quotes, a colon, a space and [, which puts the
// stray } at column 15. The number rows fail at different stages: 1e400 exceeds a double and stops
// the parser, while -1e39 fits a double but passes the float limit of about 3.4e38.
const BrokenCase kBroken[] = {
    {"UnknownType", R"({"format": 1, "objects": [{"id": "cab", "components": [{"type": "Nope"}]}]})", "cab",
     "components[0].type", "unknown component type \"Nope\""},
    {"UnknownField", R"({"format": 1, "objects": [{"id": "cab", "components": [{"type": "Every", "fields": {"sped": 1}}]}]})",
     "cab", "Every.sped", "unknown field; Every has flag, count"},
    {"DanglingReference",
     R"({"format": 1, "objects": [{"id": "cab"}, {"id": "rail", "components": [{"type": "Every", "fields": {"target": "ghost"}}]}]})",
     "rail", "Every.target", "no object has the id \"ghost\""},
    {"DanglingReferenceInAList",
     R"({"format": 1, "objects": [{"id": "cab", "components": [{"type": "Every", "fields": {"targets": ["cab", "ghost"]}}]}]})",
     "cab", "Every.targets", "no object has the id \"ghost\""},
    {"DanglingEventTarget",
     R"({"format": 1, "objects": [{"id": "cab", "components": [{"type": "Every", "fields": {"onPress": {"target": "ghost", "operation": "Bump"}}}]}]})",
     "cab", "Every.onPress", "no object has the id \"ghost\""},
    {"WrongFieldType", R"({"format": 1, "objects": [{"id": "cab", "components": [{"type": "Every", "fields": {"count": "three"}}]}]})",
     "cab", "Every.count", "expected a whole number, got the text \"three\""},
    {"WrongVectorLength", R"({"format": 1, "objects": [{"id": "cab", "components": [{"type": "Every", "fields": {"v3": [1, 2]}}]}]})",
     "cab", "Every.v3", "expected [x, y, z]"},
    {"CurveKeyOfThreeNumbers", R"({"format": 1, "objects": [{"id": "cab", "components": [{"type": "Every", "fields": {"curve": [[0, 1, 0, 0], [1, 2, 0]]}}]}]})",
     "cab", "Every.curve", "expected a key [time, value, inTangent, outTangent]"},
    {"WrongListElement", R"({"format": 1, "objects": [{"id": "cab", "components": [{"type": "Every", "fields": {"numbers": [1, "x"]}}]}]})",
     "cab", "Every.numbers", "element 1: expected a whole number"},
    {"UnknownRecordField",
     R"({"format": 1, "objects": [{"id": "cab", "components": [{"type": "Every", "fields": {"stop": {"nmae": "x"}}}]}]})", "cab",
     "Every.stop", "Stop has no field \"nmae\""},
    {"UnknownEnumValue", R"({"format": 1, "objects": [{"id": "cab", "components": [{"type": "Every", "fields": {"mode": "Warp"}}]}]})",
     "cab", "Every.mode", "unknown enum value \"Warp\""},
    {"UnknownEnumNumber", R"({"format": 1, "objects": [{"id": "cab", "components": [{"type": "Every", "fields": {"mode": 2}}]}]})",
     "cab", "Every.mode", "no Mode has the number 2"},
    {"ComponentIndexWithoutObject",
     R"({"format": 1, "objects": [{"id": "cab", "components": [{"type": "Every", "fields": {"peer": {"index": 1}}}]}]})", "cab",
     "Every.peer", "expected {\"object\": id, \"index\": n}"},
    {"ComponentIndexOutOfRange",
     R"({"format": 1, "objects": [{"id": "cab", "components": [{"type": "Every", "fields": {"peer": {"object": "cab", "index": 1}}}]}]})",
     "cab", "Every.peer", "has no component of the referenced type at index 1"},
    {"UnknownEventOperation",
     R"({"format": 1, "objects": [{"id": "cab", "components": [{"type": "Every", "fields": {"onPress": {"target": "cab", "component": "Every", "operation": "Fly"}}}]}]})",
     "cab", "Every.onPress", "Every has no operation \"Fly\""},
    {"WrongObjectKeyType", R"({"format": 1, "objects": [{"id": "cab", "layer": "top"}]})", "cab", "layer", "expected a whole number"},
    {"UnknownObjectKey", R"({"format": 1, "objects": [{"id": "cab", "colour": 1}]})", "cab", "colour", "unknown key"},
    {"ParentListedLater", R"({"format": 1, "objects": [{"id": "wheel", "parent": "cab"}, {"id": "cab"}]})", "wheel", "parent",
     "no object with the id \"cab\" is listed before this one"},
    {"DuplicateId", R"({"format": 1, "objects": [{"id": "cab"}, {"id": "cab"}]})", "cab", "id", "already has this id"},
    {"MissingId", R"({"format": 1, "objects": [{"name": "cab"}]})", "", "id", "object 0 of the list has no id"},
    {"WrongFormat", R"({"format": 2, "objects": []})", "", "format", "unsupported format 2"},
    {"MalformedJson", "{\"format\": 1,\n  \"objects\": [}", "", "", "malformed JSON: parse error at line 2, column 15"},
    // What a hand-edited or hostile file holds: cut short, of the wrong type, numbers no field can hold.
    {"Truncated", R"({"format": 1, "objects": [{"id": "cab", "compon)", "", "", "malformed JSON: parse error at line 1"},
    {"ObjectsOfTheWrongType", R"({"format": 1, "objects": 7})", "", "objects", "expected a list of objects, got the number 7"},
    {"NumberBeyondADouble", R"({"format": 1, "objects": [{"id": "cab", "position": [1e400, 0, 0]}]})", "", "",
     "malformed JSON: number overflow parsing '1e400'"},
    {"NumberBeyondAFloat", R"({"format": 1, "objects": [{"id": "cab", "components": [{"type": "Every", "fields": {"speed": -1e39}}]}]})",
     "cab", "Every.speed", "the number -1e+39 is too large for a float"},
    {"VectorBeyondAFloat", R"({"format": 1, "objects": [{"id": "cab", "scale": [1, 1e300, 1]}]})", "cab", "scale",
     "too large for a float"},
    {"HugeWholeNumber", R"({"format": 1, "objects": [{"id": "cab", "components": [{"type": "Every", "fields": {"count": 1e10}}]}]})",
     "cab", "Every.count", "the number 10000000000.0 is out of range"},
    // 2^32 + 3 would wrap to Fast (3) on its way to an int.
    {"EnumNumberBeyondAnInt", R"({"format": 1, "objects": [{"id": "cab", "components": [{"type": "Every", "fields": {"mode": 4294967299}}]}]})",
     "cab", "Every.mode", "the number 4294967299 is out of range"},
    {"ArgumentBeyondAnInt", R"({"format": 1, "objects": [{"id": "cab", "components": [{"type": "Every", "fields": {"arg": -9223372036854775808}}]}]})",
     "cab", "Every.arg", "is out of range"},
    {"FormatBeyondAnInt", R"({"format": 4294967297, "objects": []})", "", "format", "unsupported format 4294967297"},
    {"NegativeComponentIndex",
     R"({"format": 1, "objects": [{"id": "cab", "components": [{"type": "Every", "fields": {"peer": {"object": "cab", "index": -1}}}]}]})",
     "cab", "Every.peer", "\"index\" must be a whole number from 0"},
};

class SceneFileErrors : public ::testing::TestWithParam<BrokenCase> {
protected:
    // The registry is one instance for the whole process, so this runs on it again before each
    // case. Registering a name again therefore has to replace its entry.
    void SetUp() override { test::registerKinds(TypeRegistry::instance()); }
    AssetDatabase assets;
    Runtime runtime;
};

TEST_P(SceneFileErrors, NameTheFileObjectAndField) {
    const BrokenCase& c = GetParam();
    Scene& s = runtime.resetScene();
    try {
        readSceneText(s, c.text, "scenes/broken.scene.json", assets);
        // Reached only if nothing was thrown. FAIL returns from the test, so the check for
        // leftover objects below is skipped then.
        FAIL() << "no error for " << c.name;
    } catch (const LoadError& e) {
        EXPECT_EQ(e.file, "scenes/broken.scene.json");
        EXPECT_EQ(e.objectId, c.objectId);
        EXPECT_EQ(e.field, c.field);
        EXPECT_NE(e.message.find(c.fragment), std::string::npos) << e.message;
        std::string text = e.what();
        // A search with rfind from position 0 can match only at the very start, so this tests that
        // the file name comes first.
        EXPECT_EQ(text.rfind("scenes/broken.scene.json: ", 0), 0u) << text;
        // True unless the string is empty. Without this check a row with no object would look for
        // object "" in the text.
        if (*c.objectId) {
            EXPECT_NE(text.find(std::string("object \"") + c.objectId + "\""), std::string::npos) << text;
        }
        if (*c.field) {
            EXPECT_NE(text.find(std::string("field \"") + c.field + "\""), std::string::npos) << text;
        }
    }
    // Some mistakes show up late, such as the second cab in DuplicateId, so a reader that built
    // objects as it went and just stopped would leave roots here.
    EXPECT_TRUE(s.roots().empty()) << "a broken file must leave nothing behind";
}

INSTANTIATE_TEST_SUITE_P(Cases, SceneFileErrors, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override { test::registerKinds(TypeRegistry::instance()); }
    TempFolder folder;
    AssetDatabase assets;
    Runtime runtime;
};

// Cab refers to its own child, which comes after it in the file, so the reference can be resolved
// only once both objects exist.
TEST_F(SceneFileTest, WrittenFileLoadsBack) {
    Scene& s = runtime.resetScene();
    Object* cab = s.createObject("Cab");
    cab->addComponent<test::Every>()->target = s.createObject("Rail", cab);
    std::string error;
    const auto file = folder.path() / "one.scene.json";
    ASSERT_TRUE(writeSceneFile(s, file, error)) << error;

    Scene loaded(&runtime, "loaded", -1);
    ASSERT_TRUE(loadSceneFile(loaded, file, assets, error)) << error;
    Object* rail = loaded.roots().at(0)->child(0);
    EXPECT_EQ(loaded.roots()[0]->getComponent<test::Every>()->target.get(), rail);
    // In process 41 this looks for one.scene.json.tmp-41. The check means something only while
    // that pattern matches the writer's naming of temporary files.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp-" + std::to_string(getpid())));
}

TEST_F(SceneFileTest, BrokenFileIsRefusedWithItsPath) {
    const auto file = folder.path() / "bad.scene.json";
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and the file closed before it is loaded.
    std::ofstream(file) << withObjects(R"({"id": "cab", "components": [{"type": "Nope"}]})");
    Scene s(&runtime, "s", -1);
    std::string error;
    EXPECT_FALSE(loadSceneFile(s, file, assets, error));
    EXPECT_EQ(error, file.string() + ": object \"cab\", field \"components[0].type\": unknown component type \"Nope\"");
    // error still holds the first failure, but that text does not contain missing.scene.json, so
    // the match below can only come from this call.
    EXPECT_FALSE(loadSceneFile(s, folder.path() / "missing.scene.json", assets, error));
    EXPECT_NE(error.find("missing.scene.json: cannot be read"), std::string::npos) << error;
}

// The writer has to report the missing folders rather than create them.
TEST_F(SceneFileTest, WritingIntoAMissingFolderFails) {
    Scene s(&runtime, "s", -1);
    std::string error;
    EXPECT_FALSE(writeSceneFile(s, folder.path() / "no/such/folder/x.scene.json", error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos);
}

}  // namespace
