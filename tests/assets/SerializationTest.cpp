/*
 * Checks that a scene keeps its content when written as text and read back, and when instantiate
 * copies it in memory. The fixture's build fills a scene with known values; one test compares the
 * text before and after a trip, others look at the loaded values, the ids or the JSON itself. Text
 * has to name objects by id and assets by path, whereas a copy in memory can keep pointers to
 * outside objects and to assets without a path. Event calls and the type registry are tested here
 * too, and SetUp fills that shared registry again before each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "engine/assets/SceneFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "tests/assets/Kinds.h"
#include "tests/platform/TempFolder.h"

namespace {

using namespace engine;
using test::Every;

class SerializationTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::registerKinds(TypeRegistry::instance());
        // The folder and file must exist before anything loads the asset. With the temporary
        // folder as a root and a loader for .txt, the relative path notes/hello.txt is enough to
        // find it, both in hello() and in a scene text.
        std::filesystem::create_directories(folder.path() / "notes");
        std::ofstream(folder.path() / "notes/hello.txt") << "hello";
        assets.addRoot(folder.path());
        assets.registerLoader(".txt", test::loadText);
        // The echo setting is shared by the whole process, so TearDown has to turn it back on for
        // the tests that follow.
        Log::setEcho(false);
    }
    void TearDown() override { Log::setEcho(true); }

    // Gives null if the load fails or yields another asset type, and drops the error text.
    // Repeated calls must return the same pointer, since a test compares a loaded field with a
    // fresh call.
    std::shared_ptr<test::TextAsset> hello() {
        std::string error;
        return std::dynamic_pointer_cast<test::TextAsset>(assets.load("notes/hello.txt", typeid(test::TextAsset), error));
    }

    // Two objects named "Arm" (ids "Arm" and "Arm~2"), each field kind set to something other than its default.
    void build(Scene& s) {
        Object* rig = s.createObject("Rig");
        rig->setTag("Player");
        rig->setLayer(5);
        rig->setLocalPosition({1.5f, -2, 0.1f});
        rig->setLocalRotation(math::euler(10, 20, 30));
        rig->setLocalScale({2, 2, 2});
        Object* arm = s.createObject("Arm", rig);
        Object* arm2 = s.createObject("Arm", rig);
        arm2->setActive(false);
        Every* a = arm->addComponent<Every>();
        Every* b1 = arm2->addComponent<Every>();
        // With two components of one type on arm2, a reference to b2 needs its index, 1, as well
        // as the object. The object alone could not tell it from b1.
        Every* b2 = arm2->addComponent<Every>();
        b2->setEnabled(false);
        a->flag = true;
        a->count = -7;
        a->speed = 0.1f;
        a->precise = 1e-9;
        // The quotes need escaping in JSON and the accented letter takes two bytes in UTF-8, so
        // this label covers both.
        a->label = "caf\u00e9 \"quoted\"";
        a->v2 = {1, 2};
        a->v3 = {3, 4, 5};
        a->v4 = {6, 7, 8, 9};
        a->turn = math::euler(0, 90, 0);
        a->tint = {0.25f, 0.5f, 0.75f, 1};
        a->mode = test::Mode::Fast;
        a->target = arm2;
        // Points from arm to arm2, while b1->peer below points back from arm2 to arm. No order of
        // loading has both targets ready in time, so references must be filled in after the
        // components exist.
        a->peer = b2;
        a->text = hello();
        a->stop = {"Depot", 12.5f, rig};
        a->shared = std::make_shared<test::Stop>(test::Stop{"Shared", 1, arm});
        a->numbers = {1, 2, 3};
        a->curve = AnimationCurve({{0, 0, 0, 2}, {0.5f, 0.75f, 0.1f, -0.2f}});
        // The null has to keep its place: if it were dropped, arm2 would move from index 2 to
        // index 1.
        a->targets = {rig, nullptr, arm2};
        a->stops = {{"A", 1, arm}, {"B", 2, nullptr}};
        a->onPress = {arm2, "Every", "Add", 3};
        // An argument can hold one of several types, and a file must bring back the same one: the
        // int 3 in onPress, text here and the float 2.5 on b1.
        a->arg = std::string("go");
        b1->arg = 2.5f;
        b1->peer = a;
    }

    // Members are destroyed in reverse order, so the runtime goes first, then the assets, and the
    // folder last.
    TempFolder folder;
    AssetDatabase assets;
    Runtime runtime;
};

// Equal text shows that whatever the writer puts out is read back. A field the writer left out
// would be missing from both texts and go unnoticed, which is why the next test looks at the
// values.
TEST_F(SerializationTest, WriteReadWriteGivesTheSameDocument) {
    Scene& original = runtime.resetScene();
    build(original);
    const std::string first = sceneText(original);

    Scene copy(&runtime, "copy", -1);
    readSceneText(copy, first, "copy.scene.json", assets);
    EXPECT_EQ(sceneText(copy), first);
}

TEST_F(SerializationTest, EveryFieldKindSurvivesAFile) {
    Scene& original = runtime.resetScene();
    build(original);
    Scene copy(&runtime, "copy", -1);
    readSceneText(copy, sceneText(original), "copy.scene.json", assets);

    ASSERT_EQ(copy.roots().size(), 1u);
    Object* rig = copy.roots()[0];
    EXPECT_EQ(rig->tag(), "Player");
    EXPECT_EQ(rig->layer(), 5);
    EXPECT_FLOAT_EQ(rig->localPosition().z, 0.1f);
    EXPECT_LT(math::angle(rig->localRotation(), math::euler(10, 20, 30)), 0.01f);
    ASSERT_EQ(rig->childCount(), 2);
    Object* arm = rig->child(0);
    Object* arm2 = rig->child(1);
    EXPECT_FALSE(arm2->activeSelf());
    auto twins = arm2->getComponents<Every>();
    ASSERT_EQ(twins.size(), 2u);
    EXPECT_FALSE(twins[1]->enabled());

    Every* a = arm->getComponent<Every>();
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->flag);
    EXPECT_EQ(a->count, -7);
    // Exact equality, without a tolerance: the text must hold enough digits to give the same float
    // back.
    EXPECT_EQ(a->speed, 0.1f);
    EXPECT_EQ(a->precise, 1e-9);
    EXPECT_EQ(a->label, "caf\u00e9 \"quoted\"");
    EXPECT_EQ(a->v4, Vec4(6, 7, 8, 9));
    EXPECT_EQ(a->tint, (Color{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(a->mode, test::Mode::Fast);
    EXPECT_EQ(a->target.get(), arm2);
    EXPECT_EQ(a->peer.get(), twins[1]);
    ASSERT_TRUE(a->text);
    EXPECT_EQ(a->text, hello());  // the cached asset, by path
    EXPECT_EQ(a->stop.name, "Depot");
    EXPECT_EQ(a->stop.marker.get(), rig);
    ASSERT_TRUE(a->shared);
    EXPECT_EQ(a->shared->marker.get(), arm);
    EXPECT_EQ(a->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(a->curve, AnimationCurve({{0, 0, 0, 2}, {0.5f, 0.75f, 0.1f, -0.2f}}));
    ASSERT_EQ(a->targets.size(), 3u);
    EXPECT_EQ(a->targets[0].get(), rig);
    EXPECT_EQ(a->targets[1].get(), nullptr);
    EXPECT_EQ(a->targets[2].get(), arm2);
    ASSERT_EQ(a->stops.size(), 2u);
    EXPECT_EQ(a->stops[0].marker.get(), arm);
    EXPECT_EQ(a->onPress.target.get(), arm2);
    EXPECT_EQ(a->onPress.operation, "Add");
    // std::get throws if another type is held, so an int that came back as a float fails here.
    EXPECT_EQ(std::get<int>(a->onPress.arg), 3);
    EXPECT_EQ(std::get<std::string>(a->arg), "go");
    EXPECT_EQ(std::get<float>(twins[0]->arg), 2.5f);
    EXPECT_EQ(twins[0]->peer.get(), a);
}

// A parent has to be listed before its children, because the reader refuses a parent id it has not
// met yet.
TEST_F(SerializationTest, ObjectsAreWrittenParentsFirstWithUniqueIds) {
    Scene& s = runtime.resetScene();
    build(s);
    Json doc = Json::parse(sceneText(s));
    EXPECT_EQ(doc["format"], 1);
    std::vector<std::string> ids;
    for (const Json& o : doc["objects"]) ids.push_back(o["id"]);
    EXPECT_EQ(ids, (std::vector<std::string>{"Rig", "Arm", "Arm~2"}));
    EXPECT_EQ(doc["objects"][2]["parent"], "Rig");
    // Widened to a double, 0.1f is about 0.10000000149, and a plain dump would show those extra
    // digits. The short form has to be written instead.
    EXPECT_EQ(doc["objects"][1]["components"][0]["fields"]["speed"].dump(), "0.1");
}

TEST_F(SerializationTest, IdsStayUniqueWhenNamesLookLikeSuffixes) {
    Scene& s = runtime.resetScene();
    // The second object takes Car~2 by its own name. The third finds Car and Car~2 taken and
    // becomes Car~3, the fourth Car~4, and the one without a name becomes object.
    for (const char* name : {"Car", "Car~2", "Car", "Car", ""}) s.createObject(name);
    Json doc = Json::parse(sceneText(s));
    std::vector<std::string> ids;
    for (const Json& o : doc["objects"]) ids.push_back(o["id"]);
    EXPECT_EQ(ids, (std::vector<std::string>{"Car", "Car~2", "Car~3", "Car~4", "object"}));
}

// One field can be written in several ways: a color in hex, a rotation as euler angles, an enum by
// number, a reference as an object, and an int as 4.0, which has no fraction to lose.
TEST_F(SerializationTest, AlternativeSpellingsAreRead) {
    const char* text = R"({"format": 1, "objects": [
        {"id": "a", "euler": [0, 90, 0], "components": [
            {"type": "Every", "fields": {"tint": "#ff000080", "turn": {"euler": [90, 0, 0]},
                                         "target": {"object": "a"}, "peer": {"object": "a", "index": 0},
                                         "mode": 3, "count": 4.0}}]}]})";
    Scene s(&runtime, "s", -1);
    readSceneText(s, text, "alt.scene.json", assets);
    Object* a = s.roots().at(0);
    EXPECT_EQ(a->name(), "a");  // the id names an object without a name
    EXPECT_LT(math::angle(a->localRotation(), math::euler(0, 90, 0)), 0.01f);
    Every* e = a->getComponent<Every>();
    EXPECT_FLOAT_EQ(e->tint.r, 1);
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(e->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_LT(math::angle(e->turn, math::euler(90, 0, 0)), 0.01f);
    EXPECT_EQ(e->target.get(), a);
    EXPECT_EQ(e->peer.get(), e);
    EXPECT_EQ(e->mode, test::Mode::Fast);
    EXPECT_EQ(e->count, 4);
}

// The ends of each number kind survive a file, and infinities an in-memory copy, though a file refuses
// numbers beyond them.
TEST_F(SerializationTest, LargestNumbersSurviveFilesAndInfinitiesCopies) {
    Scene& s = runtime.resetScene();
    Every* e = s.createObject("Rig")->addComponent<Every>();
    // For a float, min() is the smallest positive normal number, so the lowest value is -max().
    // For an int, min() is the lowest itself.
    e->speed = -std::numeric_limits<float>::max();
    e->count = std::numeric_limits<int>::min();
    // denorm_min is about 1.4e-45, which a reader that rounds tiny numbers to zero would lose.
    e->v3 = {std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(), 0};
    Scene file(&runtime, "file", -1);
    readSceneText(file, sceneText(s), "ends.scene.json", assets);
    Every* read = file.roots().at(0)->getComponent<Every>();
    EXPECT_EQ(read->speed, e->speed);
    EXPECT_EQ(read->count, e->count);
    EXPECT_EQ(read->v3, e->v3);

    // JSON has no spelling for infinity, so this is set only after the text was read and goes
    // through instantiate alone.
    e->speed = std::numeric_limits<float>::infinity();
    Object* copy = s.instantiate(e->object());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getComponent<Every>()->speed, e->speed);
}

// References within the copied tree must move along: rig becomes copy, arm becomes copyArm and e
// becomes c. Outside is not part of that tree, so both the list and the event keep pointing at the
// same object.
TEST_F(SerializationTest, CopiesPointInsideAtTheCopyAndKeepOutsideReferences) {
    Scene& s = runtime.resetScene();
    Object* outside = s.createObject("Outside");
    Object* rig = s.createObject("Rig");
    Object* arm = s.createObject("Arm", rig);
    Every* e = arm->addComponent<Every>();
    auto madeInCode = std::make_shared<test::TextAsset>();  // no path: only a copy in memory can keep it
    e->target = rig;
    e->targets = {arm, outside};
    e->peer = e;
    e->text = madeInCode;
    e->onPress = {outside, "", "Bump", {}};

    Object* copy = s.instantiate(*rig, {5, 0, 0}, math::identity());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, rig);
    Object* copyArm = copy->child(0);
    Every* c = copyArm->getComponent<Every>();
    ASSERT_NE(c, e);
    EXPECT_EQ(c->target.get(), copy);
    EXPECT_EQ(c->targets[0].get(), copyArm);
    EXPECT_EQ(c->targets[1].get(), outside);
    EXPECT_EQ(c->peer.get(), c);
    EXPECT_EQ(c->text, madeInCode);
    EXPECT_EQ(c->onPress.target.get(), outside);
    EXPECT_EQ(e->target.get(), rig);  // the original is untouched
}

TEST_F(SerializationTest, CopiesWakeWithTheirFieldsInPlace) {
    Scene& s = runtime.resetScene();
    Object* rig = s.createObject("Rig");
    test::Waker* w = rig->addComponent<test::Waker>();
    w->count = 42;
    w->target = rig;
    Object* copy = s.instantiate(*rig);
    ASSERT_NE(copy, nullptr);
    test::Waker* cw = copy->getComponent<test::Waker>();
    // countAtAwake is not a registered field, so its value comes from the copy's own awake(). It
    // would be -1 if awake() never ran and 0 if it ran before count was filled.
    EXPECT_EQ(cw->countAtAwake, 42);
    EXPECT_TRUE(cw->hadTargetAtAwake);
    EXPECT_EQ(cw->target.get(), copy);
}

TEST_F(SerializationTest, EventsCallTheBoundOperation) {
    Scene& s = runtime.resetScene();
    Object* button = s.createObject("Button");
    Every* e = button->addComponent<Every>();
    // Add brings calls to 3 and Bump to 4; Say changes only said. The empty component name in the
    // second binding still has to find Bump on the button.
    EventBinding{button, "Every", "Add", 3}.invoke();
    EventBinding{button, "", "Bump", {}}.invoke();
    EventBinding{button, "Every", "Say", std::string("hi")}.invoke();
    EXPECT_EQ(e->calls, 4);
    EXPECT_EQ(e->said, "hi");

    LogCapture log;
    // A binding that cannot be carried out logs the reason and changes nothing, so calls stays at
    // 4. Waker is a registered type, but the button has no such component.
    EventBinding{nullptr, "Every", "Bump", {}}.invoke();
    EventBinding{button, "Every", "Missing", {}}.invoke();
    EventBinding{button, "Waker", "Bump", {}}.invoke();
    EXPECT_EQ(e->calls, 4);
    EXPECT_TRUE(log.contains("no target object"));
    EXPECT_TRUE(log.contains("no operation \"Missing\" on Every"));
    EXPECT_TRUE(log.contains("has no component Waker"));
}

TEST_F(SerializationTest, DerivedTypesReadAndWriteTheirBaseFields) {
    const char* text = R"({"format": 1, "objects": [{"id": "a", "components": [
        {"type": "Fast", "fields": {"boost": 2.5, "count": 7, "label": "base", "target": "a"}}]}]})";
    Scene s(&runtime, "s", -1);
    readSceneText(s, text, "fast.scene.json", assets);
    auto* f = s.roots().at(0)->getComponent<test::Fast>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->boost, 2.5f);
    EXPECT_EQ(f->count, 7);
    EXPECT_EQ(f->label, "base");
    EXPECT_EQ(f->target.get(), s.roots()[0]);
    // Padding lies in front of the Every part, so inherited fields need an adjusted pointer. A
    // write of count or label at the wrong offset could land in pad.
    EXPECT_EQ(f->pad[0], 1);
    Json written = Json::parse(sceneText(s))["objects"][0]["components"][0];
    EXPECT_EQ(written["type"], "Fast");
    EXPECT_EQ(written["fields"]["count"], 7);
    EXPECT_EQ(written["fields"]["boost"], 2.5);
    // Add is registered on Every alone, so it has to be found through the base type and called on
    // the Every part.
    EventBinding{s.roots()[0], "Fast", "Add", 2}.invoke();
    EXPECT_EQ(f->calls, 2);
}

// Leaves Waker with a single field in the shared registry; the next test's SetUp registers both
// fields again.
TEST_F(SerializationTest, RegisteringAgainReplacesTheEntry) {
    TypeRegistry& r = TypeRegistry::instance();
    r.type<test::Waker>("Waker").field("count", &test::Waker::count);
    ASSERT_NE(r.find("Waker"), nullptr);
    EXPECT_EQ(r.find("Waker")->fields.size(), 1u);
    // The lookup by C++ type must lead to the new entry as well, not to the replaced one.
    EXPECT_EQ(r.find(typeid(test::Waker)), r.find("Waker"));
}

}  // namespace
