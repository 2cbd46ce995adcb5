#include "engine/prefs/WebPrefsMirror.h"

#include "engine/core/BitCast.h"
#include "engine/prefs/PrefStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace engine {
namespace {

std::unique_ptr<PrefStore> OpenStore(const testsupport::TempDir& dir) {
    std::string error;
    auto store = PrefStore::Open(dir.Path(), error);
    EXPECT_TRUE(store) << error;
    return store;
}

// What the page keeps: the records of every batch applied in order.
std::map<std::string, WebPrefsMirror::Record> Apply(std::map<std::string, WebPrefsMirror::Record> browser,
                                                     const WebPrefsMirror::Batch& batch) {
    if (batch.replaceAll) browser.clear();
    for (const auto& record : batch.records) {
        if (record.deleted) browser.erase(record.key);
        else browser[record.key] = record;
    }
    return browser;
}

TEST(WebPrefsMirrorTest, ABatchHoldsEachChangedKeyOnceWithItsValueNow) {
    testsupport::TempDir dir;
    auto store = OpenStore(dir);
    store->SetInt("Key_Gold", 5);
    store->SetString("Key_Gone", "x");
    store->SetInt("Key_Back", 1);
    store->SetInt("Key_Same", 7);
    store->SetString("Key_Time", "-8592549220854775808");
    WebPrefsMirror mirror(*store);
    EXPECT_FALSE(mirror.HasChanges());

    store->SetInt("Key_Gold", 6);
    store->SetInt("Key_Gold", 9);       // only the last value goes
    store->SetInt("Key_Same", 7);       // no change, nothing to write
    store->DeleteKey("Key_Gone");       // deletions go too
    store->DeleteKey("Key_Back");
    store->SetBool("Key_Back", true);   // deleted then written: written
    store->SetFloat("Key_New", 1.5f);
    store->DeleteKey("Key_New");        // written then deleted: deleted
    store->DeleteKey("Key_Never");      // never there: nothing
    store->SetString("Key_Time", "");   // a text written over in its own room

    const auto batch = mirror.TakeBatch();
    EXPECT_EQ(batch.sequence, 1u);
    EXPECT_FALSE(batch.replaceAll);
    const std::vector<WebPrefsMirror::Record> expected{
        {.key = "Key_Back", .type = PrefType::Bool, .number = 1},
        {.key = "Key_Gold", .type = PrefType::Int, .number = 9},
        {.key = "Key_Gone", .deleted = true},
        {.key = "Key_New", .deleted = true},
        {.key = "Key_Time", .type = PrefType::String},
    };
    EXPECT_EQ(batch.records, expected);
    EXPECT_FALSE(mirror.HasChanges());
    EXPECT_TRUE(mirror.TakeBatch().records.empty());
    EXPECT_EQ(mirror.Sent(), 1u) << "an empty batch is not sent";
}

// Every value a store can hold comes back from the browser's records bit for
// bit, and reading it back is not written out again.
TEST(WebPrefsMirrorTest, RecordsRestoreEveryValueExactly) {
    testsupport::TempDir first;
    auto store = OpenStore(first);
    WebPrefsMirror mirror(*store);
    store->SetInt("int min", std::numeric_limits<int>::min());
    store->SetInt("int max", std::numeric_limits<int>::max());
    store->SetFloat("float -0", -0.0f);
    store->SetFloat("float nan", BitCast<float>(0x7fc00123u));
    store->SetFloat("float tiny", std::numeric_limits<float>::denorm_min());
    store->SetFloat("float pos", 571.25f);
    store->SetBool("bool false", false);
    store->SetString("string empty", "");
    store->SetString("string text", "제 14막\n\"quoted\"\\");
    store->SetString("Key_AutoPlayTimeLeft", "-8592549220854775808");
    const auto browser = Apply({}, mirror.TakeBatch());
    ASSERT_EQ(browser.size(), 10u);

    testsupport::TempDir second;
    auto fresh = OpenStore(second);
    WebPrefsMirror restored(*fresh);
    for (const auto& [key, r] : browser) {
        EXPECT_TRUE(restored.Restore(key, static_cast<int>(r.type), r.number, r.text)) << key;
    }
    EXPECT_EQ(fresh->List(), store->List());
    EXPECT_EQ(BitCast<uint32_t>(fresh->GetFloat("float nan", 0)), 0x7fc00123u);
    EXPECT_TRUE(std::signbit(fresh->GetFloat("float -0", 1)));
    EXPECT_FALSE(restored.HasChanges()) << "what came from the browser is not sent back";
}

TEST(WebPrefsMirrorTest, RecordsNoStoreWritesAreRefused) {
    struct Case {
        const char* what;
        int type;
        double number;
    };
    const Case cases[] = {
        {"unknown type", 7, 1},
        {"negative type", -1, 1},
        {"int above its range", 0, 2147483648.0},
        {"int below its range", 0, -2147483649.0},
        {"int with a fraction", 0, 1.5},
        {"int NaN", 0, std::nan("")},
        {"float bits negative", 1, -1},
        {"float bits above 32", 1, 4294967296.0},
        {"bool of 2", 2, 2},
        {"int infinite", 0, std::numeric_limits<double>::infinity()},
    };
    testsupport::TempDir dir;
    auto store = OpenStore(dir);
    WebPrefsMirror mirror(*store);
    for (const Case& c : cases) {
        EXPECT_FALSE(mirror.Restore("Key_Bad", c.type, c.number, "")) << c.what;
        EXPECT_FALSE(store->HasKey("Key_Bad")) << c.what;
    }
    EXPECT_TRUE(mirror.Restore("Key_Edge", 0, -2147483648.0, ""));
    EXPECT_EQ(store->GetInt("Key_Edge", 0), std::numeric_limits<int>::min());
}

// A failed batch may have lost the batches before it with the storage: the
// next batch replaces every record, and only then is everything saved.
TEST(WebPrefsMirrorTest, AFailedBatchMakesTheNextOneReplaceEverything) {
    testsupport::TempDir dir;
    auto store = OpenStore(dir);
    WebPrefsMirror mirror(*store);
    std::map<std::string, WebPrefsMirror::Record> browser;

    store->SetInt("Key_Gold", 1);
    store->SetInt("Key_HeroCount", 3);
    auto first = mirror.TakeBatch();
    browser = Apply(browser, first);
    mirror.Finished(first.sequence, false);
    EXPECT_TRUE(mirror.AllSaved());

    // Storage cleared: the browser holds nothing, and the batch in flight fails.
    browser.clear();
    store->SetInt("Key_Gold", 2);
    store->DeleteKey("Key_HeroCount");
    const auto lost = mirror.TakeBatch();
    store->SetInt("Key_CurrentStage", 4);
    const auto meanwhile = mirror.TakeBatch();  // already on its way when the failure is heard of
    mirror.Finished(lost.sequence, true);
    browser = Apply(browser, meanwhile);
    mirror.Finished(meanwhile.sequence, false);
    EXPECT_FALSE(mirror.AllSaved()) << "Key_Gold is not in the browser yet";

    store->SetBool("Key_SoundOn", false);
    const auto whole = mirror.TakeBatch();
    EXPECT_TRUE(whole.replaceAll);
    browser = Apply(browser, whole);
    mirror.Finished(whole.sequence, false);
    EXPECT_TRUE(mirror.AllSaved());
    std::map<std::string, int> kept;
    for (const auto& [key, r] : browser) kept[key] = static_cast<int>(r.number);
    const std::map<std::string, int> expected{{"Key_CurrentStage", 4}, {"Key_Gold", 2}, {"Key_SoundOn", 0}};
    EXPECT_EQ(kept, expected);

    // Asked for by hand (a storage that came back): the same.
    mirror.ReplaceAll();
    EXPECT_FALSE(mirror.AllSaved());
    EXPECT_EQ(mirror.TakeBatch().records.size(), 3u);
}

}  // namespace
}  // namespace engine
