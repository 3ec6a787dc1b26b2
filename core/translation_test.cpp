
/*
 * Tests of the translation layer set language variables, call StartTranslations and compare what
 * Tr gives for "Cancel" with the catalogue's texts. The fixture's TestEnvVar members clear
 * LANGUAGE, LC_ALL, LC_MESSAGES and LANG before each test and put back the host's values when the
 * test object goes, so a test sees only the variables it sets itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/test_env_var.h"
#include "core/translation.h"

namespace {

// The host's language variables, set for one test and put back after it.
class Translations : public ::testing::Test {
 protected:
  // Without this, the catalogue one test chose would still answer Tr in the next test, which
  // expects the English source first.
  void TearDown() override { platform::StopTranslations(); }

  platform::TestEnvVar language_{"LANGUAGE", nullptr};
  platform::TestEnvVar all_{"LC_ALL", nullptr};
  platform::TestEnvVar messages_{"LC_MESSAGES", nullptr};
  platform::TestEnvVar lang_{"LANG", nullptr};
};

TEST_F(Translations, SourceTextUntilAProgramStartsThem) {
  setenv("LANGUAGE", "de", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  const char16_t* english = u"Cancel";
  // EXPECT_EQ on the pointers checks that the caller's own pointer comes back, not an equal copy.
  EXPECT_EQ(platform::Tr(english), english);
  platform::StartTranslations();
  EXPECT_EQ(std::u16string(platform::Tr(english)), u"Abbrechen");
  platform::StopTranslations();
  EXPECT_EQ(platform::Tr(english), english);
}

TEST_F(Translations, LanguageChosenAsGettextDoes) {
  const struct {
    const char* language;
    const char* all;
    const char* lang;
    std::u16string cancel;
  } cases[] = {
      {"fr", "C.UTF-8", nullptr, u"Annuler"},
      {"xx:ru", "C.UTF-8", nullptr, u"Отмена"},  // the first language that has a catalogue
      {"pt_BR", "C.UTF-8", nullptr, u"Cancelar"},
      {nullptr, nullptr, "pl_PL.UTF-8", u"Anuluj"},  // a locale this host never generated still counts
      {nullptr, "nl_NL.UTF-8@euro", "de_DE.UTF-8", u"Annuleren"},
      {"de", "C", nullptr, u"Cancel"},  // the C locale is English, whatever LANGUAGE says
      {nullptr, nullptr, nullptr, u"Cancel"},
      {"xx", "C.UTF-8", nullptr, u"Cancel"},  // no catalogue: the source text
  };
  for (const auto& c : cases) {
    // These three are scoped to one pass of the loop: each case starts from the cleared variables,
    // and LC_MESSAGES stays cleared by the fixture throughout.
    platform::TestEnvVar language("LANGUAGE", c.language);
    platform::TestEnvVar all("LC_ALL", c.all);
    platform::TestEnvVar lang("LANG", c.lang);
    // Calling it again for every case is the language switch: each call reads the environment anew
    // and starts a fresh catalogue.
    platform::StartTranslations();
    EXPECT_EQ(std::u16string(platform::Tr(u"Cancel")), c.cancel)
        << (c.language ? c.language : "-") << " " << (c.all ? c.all : "-") << " " << (c.lang ? c.lang : "-");
  }
}

TEST_F(Translations, MissingTextsFallBackToTheSourceNeverToNothing) {
  setenv("LANGUAGE", "ru", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  platform::StartTranslations();
  const char16_t* unknown = u"A text no catalogue holds";
  EXPECT_EQ(platform::Tr(unknown), unknown);
  const char16_t* empty = u"";  // the catalogue's header hides behind the empty text
  EXPECT_EQ(platform::Tr(empty), empty);
  EXPECT_STREQ(platform::Tr(""), "");
  // A null text is handed back as null rather than looked up.
  EXPECT_EQ(platform::Tr(static_cast<const char16_t*>(nullptr)), nullptr);
  // The narrow Tr reads the same catalogue as the wide one.
  EXPECT_STREQ(platform::Tr("Cancel"), "Отмена");
}

TEST_F(Translations, TextsHandedOutStayValidAfterASwitch) {
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("LANGUAGE", "de", 1);
  platform::StartTranslations();
  // Both pointers are taken under German and read again after the switch below.
  const char16_t* german = platform::Tr(u"Cancel");
  const char* narrow = platform::Tr("Cancel");
  setenv("LANGUAGE", "it", 1);
  platform::StartTranslations();
  EXPECT_EQ(std::u16string(platform::Tr(u"Cancel")), u"Annulla");
  // The old pointer still reads German because a switch keeps the earlier catalogue instead of
  // freeing it.
  EXPECT_EQ(std::u16string(german), u"Abbrechen");
  EXPECT_STREQ(narrow, "Abbrechen");
}

}  // namespace
