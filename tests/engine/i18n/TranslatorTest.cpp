#include "engine/i18n/Message.h"
#include "engine/i18n/MoCatalogue.h"
#include "engine/i18n/Translator.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string_view>
#include <string>
#include <vector>

namespace engine {
namespace {

const std::filesystem::path Folder = TOWNGUARD_TEST_LOCALE_DIR;

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every test starts in Korean with the tests' catalogue loaded, and leaves
// the translator as it found it.
class TranslatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Translator::Reset();
        std::string error;
        ASSERT_TRUE(Translator::LoadCatalogues(Folder, error)) << error;
    }
    void TearDown() override { Translator::Reset(); }
};

struct Case {
    const char* name;
    Language language;
    Message message;
    std::string expected;
};

class TranslatorCaseTest : public TranslatorTest, public ::testing::WithParamInterface<Case> {};

TEST_P(TranslatorCaseTest, Formats) {
    Translator::SetLanguage(GetParam().language);
    EXPECT_EQ(GetParam().message.Format(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TranslatorCaseTest,
    ::testing::Values(
        Case{"KoreanIsTheDefault", Language::Korean, Message("고용"), "고용"},
        Case{"KoreanFormats", Language::Korean, Message("제 {0}막", 14), "제 14막"},
        Case{"EnglishHit", Language::English, Message("고용"), "Hire"},
        Case{"EnglishFormats", Language::English, Message("인구 {0}/{1}", 12, 30), "Pop. 12/30"},
        Case{"MissingEntryFallsBack", Language::English, Message("없는 말 {0}", 3), "없는 말 3"},
        Case{"EmptyEnglishFallsBack", Language::English, Message("아직 멀었다"), "아직 멀었다"},
        Case{"FuzzyEnglishIsNotUsed", Language::English, Message("준비가 되었다"), "준비가 되었다"},
        // The name inside is a message of its own, translated with the whole.
        Case{"ReorderedWithTranslatedName", Language::English,
             Message("\"{0}\" 가능성 {1}할", Message("평범한 시민"), 5), "5 in 10 for \"Ordinary citizen\""},
        Case{"ReorderedInKorean", Language::Korean, Message("\"{0}\" 가능성 {1}할", Message("평범한 시민"), 5),
             "\"평범한 시민\" 가능성 5할"},
        Case{"BrokenEnglishFallsBackToKorean", Language::English, Message("깨진 {0}", 7), "깨진 7"},
        Case{"NoArgumentsKeepsBraces", Language::English, Message("{0}{"), "{0}{"},
        Case{"LiteralIsNeverTranslated", Language::English, Message::Literal("고용"), "고용"},
        // Only a context-free, singular id is a translation call's: a text
        // with a context is another message.
        Case{"ContextIsAnotherMessage", Language::English, Message("받기"), "받기"},
        Case{"PluralKeepsItsFirstForm", Language::English, Message("{0} 단계", 2), "Level 2"},
        // Every kind of argument formats as its own kind: a float as a float
        // (not as the double it would widen to), integers of every width in
        // full, bool and char as themselves, a text by its contents.
        Case{"ArgumentsOfEveryKind", Language::Korean,
             Message("{0} {1} {2} {3} {4}{5} {6} {7}", 0.1f, 0.1, std::numeric_limits<int64_t>::min(),
                     std::numeric_limits<uint64_t>::max(), true, 'x', std::string("글"), std::string_view("뷰")),
             "0.1 0.1 -9223372036854775808 18446744073709551615 truex 글 뷰"},
        Case{"FormatSpecsApply", Language::Korean, Message("{0:>4}|{1:.2f}|{2:x}", 7, 2.0f, 255u), "   7|2.00|ff"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(TranslatorTest, TheLanguageChangesOnceAndIsAnnounced) {
    std::vector<Language> heard;
    const int id = Translator::Changed().Subscribe([&](Language l) { heard.push_back(l); });
    const uint64_t start = Translator::Generation();
    Translator::SetLanguage(Language::Korean);
    EXPECT_EQ(Translator::Generation(), start) << "choosing the language already shown changes nothing";
    Translator::SetLanguage(Language::English);
    Translator::SetLanguage(Language::English);
    Translator::SetLanguage(Language::Korean);
    EXPECT_EQ(heard, (std::vector<Language>{Language::English, Language::Korean}));
    EXPECT_EQ(Translator::Generation(), start + 2);
    EXPECT_EQ(Tr("고용"), "고용");
    Translator::Changed().Unsubscribe(id);
}

TEST_F(TranslatorTest, LiveLabelsFormatAgainWhenTheLanguageChanges) {
    Engine engine;
    GameObject* go = GameObject::Create("labels");
    auto* stage = go->AddComponent<Text>();
    auto* log = go->AddComponent<Text>();
    auto* plain = go->AddComponent<Text>();

    stage->SetTranslated("제 {0}막", 3);
    log->SetText("광고 ");  // an ad event's text, shown as it came
    log->AppendMessage(Message("새 친구!"));
    log->AppendMessage(Message("인구 {0}/{1}", 2, 8));
    plain->SetText("1234");
    EXPECT_EQ(stage->GetText(), "제 3막");
    EXPECT_EQ(log->GetText(), "광고 새 친구!인구 2/8");

    const uint64_t stageVersion = stage->Version();
    const uint64_t plainVersion = plain->Version();
    Translator::SetLanguage(Language::English);
    EXPECT_EQ(stage->GetText(), "Act 3");
    EXPECT_NE(stage->Version(), stageVersion) << "the renderer must draw the label again";
    EXPECT_EQ(stage->Runs().at(0).text, "Act 3");
    EXPECT_EQ(log->GetText(), "광고 New friend!Pop. 2/8");
    EXPECT_EQ(plain->GetText(), "1234");
    EXPECT_EQ(plain->Version(), plainVersion);

    // A text set as it is stops following the language.
    stage->SetText("Act 3");
    Translator::SetLanguage(Language::Korean);
    EXPECT_EQ(stage->GetText(), "Act 3");
    EXPECT_EQ(log->GetText(), "광고 새 친구!인구 2/8");

    // Dropping the oldest messages of a log keeps the rest translating.
    std::vector<Message> kept(log->Messages().begin() + 2, log->Messages().end());
    log->SetMessages(std::move(kept));
    Translator::SetLanguage(Language::English);
    EXPECT_EQ(log->GetText(), "Pop. 2/8");
}

// A label set every frame to the message it shows is left as it is (the
// renderer keeps its picture); one whose arguments changed shows them, and
// still follows the language.
TEST_F(TranslatorTest, ALabelSetAgainToItsMessageIsLeftAsItIs) {
    Engine engine;
    auto* label = GameObject::Create("lbl")->AddComponent<Text>();
    label->SetTranslated("인구 {0}/{1}", 3, 30);
    const uint64_t shown = label->Version();
    label->SetTranslated("인구 {0}/{1}", 3, 30);
    label->SetMessage(Message("인구 {0}/{1}", 3, 30));
    const Message same("인구 {0}/{1}", 3, 30);
    label->SetMessage(same);
    EXPECT_EQ(label->Version(), shown);

    label->SetTranslated("인구 {0}/{1}", 4, 30);
    EXPECT_EQ(label->GetText(), "인구 4/30");
    EXPECT_NE(label->Version(), shown);

    // Equal numbers that show differently are different arguments.
    label->SetTranslated("{0}", 0.0f);
    EXPECT_EQ(label->GetText(), "0");
    label->SetTranslated("{0}", -0.0f);
    EXPECT_EQ(label->GetText(), "-0");
    label->SetTranslated("{0}", 0.0);
    EXPECT_EQ(label->GetText(), "0");

    // A text argument, then another id with a message argument.
    label->SetTranslated("{0}!", std::string("가나다"));
    label->SetTranslated("{0}!", "가나다라마바사아자차카타파하");
    EXPECT_EQ(label->GetText(), "가나다라마바사아자차카타파하!");
    label->SetTranslated("\"{0}\" 가능성 {1}할", Message("평범한 시민"), 5);
    const uint64_t nested = label->Version();
    label->SetTranslated("\"{0}\" 가능성 {1}할", Message("평범한 시민"), 5);
    EXPECT_EQ(label->Version(), nested);
    Translator::SetLanguage(Language::English);
    EXPECT_EQ(label->GetText(), "5 in 10 for \"Ordinary citizen\"");

    // A literal is never taken for the message of the same text.
    label->SetMessage(Message::Literal("고용"));
    EXPECT_EQ(label->GetText(), "고용");
    label->SetTranslated("고용");
    EXPECT_EQ(label->GetText(), "Hire");
    ASSERT_EQ(label->Messages().size(), 1u);
    EXPECT_FALSE(label->Messages()[0].IsLiteral());
}

TEST_F(TranslatorTest, ACatalogueArrivingWhileEnglishIsShownIsUsedAtOnce) {
    Engine engine;
    auto* label = GameObject::Create("lbl")->AddComponent<Text>();
    Translator::Reset();
    Translator::SetLanguage(Language::English);
    label->SetTranslated("고용");
    EXPECT_EQ(label->GetText(), "고용") << "no catalogue yet: the Korean";
    std::string error;
    ASSERT_TRUE(Translator::LoadCatalogues(Folder, error)) << error;
    EXPECT_EQ(label->GetText(), "Hire");
}

TEST(MoCatalogueTest, ReadsWhatMsgfmtWritesInEitherByteOrder) {
    std::string error;
    auto little = MoCatalogue::Read(Folder / "en.mo", error);
    ASSERT_TRUE(little) << error;
    // The tests' nine entries: no header, no empty or fuzzy one (the context and plural ones are kept).
    EXPECT_EQ(little->Size(), 9u);
    ASSERT_TRUE(little->Find("고용"));
    EXPECT_EQ(*little->Find("고용"), "Hire");
    EXPECT_EQ(little->Find(""), nullptr);
    EXPECT_EQ(little->Find("아직 멀었다"), nullptr);

    // The same catalogue with every word swapped, as a big-endian machine writes it.
    std::string bytes = Bytes(Folder / "en.mo");
    const uint32_t count = static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
    const size_t words = 7 + 4 * static_cast<size_t>(count);
    for (size_t w = 0; w < words; ++w) {
        std::swap(bytes[w * 4], bytes[w * 4 + 3]);
        std::swap(bytes[w * 4 + 1], bytes[w * 4 + 2]);
    }
    auto big = MoCatalogue::Parse(bytes, error);
    ASSERT_TRUE(big) << error;
    EXPECT_EQ(big->Size(), little->Size());
    ASSERT_TRUE(big->Find("제 {0}막"));
    EXPECT_EQ(*big->Find("제 {0}막"), "Act {0}");
}

TEST(MoCatalogueTest, RefusesDamagedFilesWithAReason) {
    const std::string good = Bytes(Folder / "en.mo");
    ASSERT_GT(good.size(), 28u);
    auto with = [&](size_t at, uint32_t value) {
        std::string b = good;
        for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
        return b;
    };
    // The second message id's offset (the first is the empty header), in the table the header names.
    const size_t ids = static_cast<unsigned char>(good[12]) | static_cast<size_t>(static_cast<unsigned char>(good[13])) << 8;
    struct Damage {
        const char* name;
        std::string bytes;
    };
    const std::vector<Damage> damages = {
        {"empty", ""},
        {"shorter than its header", good.substr(0, 20)},
        {"not a catalogue", std::string(64, 'x')},
        {"an unknown revision", with(4, 0x00010000)},
        {"a count past the end", with(8, 0x7fffffff)},
        {"a table past the end", with(12, static_cast<uint32_t>(good.size()))},
        {"an entry past the end", with(ids + 12, static_cast<uint32_t>(good.size()))},
        {"cut short", good.substr(0, good.size() - 8)},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        std::string error;
        auto parsed = MoCatalogue::Parse(d.bytes, error);
        EXPECT_FALSE(parsed);
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    EXPECT_FALSE(MoCatalogue::Read(Folder / "no-such.mo", error));
    EXPECT_NE(error.find("no-such.mo"), std::string::npos);
}

TEST(LanguageTest, CodesGoBothWays) {
    for (Language l : {Language::Korean, Language::English}) EXPECT_EQ(LanguageFromCode(LanguageCode(l)), l);
    EXPECT_EQ(LanguageCode(Language::English), "en");
    EXPECT_FALSE(LanguageFromCode("EN"));
    EXPECT_FALSE(LanguageFromCode(""));
    EXPECT_FALSE(LanguageFromCode("ja"));
}

}  // namespace
}  // namespace engine
