/*
 * Pins the answers CharacterData gives for single UTF-16 units, from bidi class, mirror and
 * bracket type to Arabic joining type and presentation form. Each test compares sample units with
 * fixed expected values, and the lookups are independent of one another, so order does not matter.
 */
#include "text/CharacterData.h"

#include <gtest/gtest.h>

namespace oudiro {
namespace {

TEST(CharacterDataTest, BidiClasses) {
    const struct {
        char16_t c;
        BidiClass type;
    } cases[] = {
        {u'a', BidiClass::L},     {0x05D0, BidiClass::R},  {0x0628, BidiClass::AL},  {u'7', BidiClass::EN},
        {u'+', BidiClass::ES},    {u'#', BidiClass::ET},   {0x0661, BidiClass::AN},  {u',', BidiClass::CS},
        {0x064E, BidiClass::NSM}, {u'\n', BidiClass::B},   {u'\t', BidiClass::S},    {u' ', BidiClass::WS},
        {u'(', BidiClass::ON},    {0x200B, BidiClass::BN}, {0x202B, BidiClass::RLE}, {0xFEFB, BidiClass::AL},
        {0xD83D, BidiClass::L},  // a surrogate is classified on its own
    };
    // The cast to int makes a failing unit print as a hex number; std::hex has no effect on
    // character types.
    for (const auto& c : cases) EXPECT_EQ(CharacterData::GetBidiClass(c.c), c.type) << std::hex << int(c.c);
}

TEST(CharacterDataTest, MirrorsAndBrackets) {
    EXPECT_EQ(CharacterData::GetMirror(u'('), u')');
    EXPECT_EQ(CharacterData::GetMirror(u']'), u'[');
    EXPECT_EQ(CharacterData::GetMirror(u'<'), u'>');
    EXPECT_EQ(CharacterData::GetMirror(0x00AB), 0x00BB);
    // A unit without a mirror comes back unchanged, so the result can be used without first asking
    // whether a mirror exists.
    EXPECT_EQ(CharacterData::GetMirror(u'a'), u'a');
    EXPECT_EQ(CharacterData::GetMirror(u'!'), u'!');

    // Having a mirror does not make a unit a bracket: 0x00AB mirrors to 0x00BB above, yet its
    // bracket type is None.
    const struct {
        char16_t c;
        BracketType type;
    } cases[] = {
        {u'(', BracketType::Open},   {u')', BracketType::Close}, {u'[', BracketType::Open},
        {u'}', BracketType::Close},  {u'<', BracketType::Open},  {u'>', BracketType::Close},
        {0x00AB, BracketType::None}, {u'a', BracketType::None},
    };
    for (const auto& c : cases) EXPECT_EQ(CharacterData::GetBracketType(c.c), c.type) << std::hex << int(c.c);
}

TEST(CharacterDataTest, JoiningTypesAndForms) {
    const struct {
        char16_t c;
        JoiningType type;
    } joining[] = {
        {0x0627, JoiningType::R}, {0x0628, JoiningType::D}, {0x0640, JoiningType::C},
        {0x200D, JoiningType::C}, {0x0621, JoiningType::U}, {0x064E, JoiningType::T},
        {0x0301, JoiningType::T}, {u'a', JoiningType::U},   {u'1', JoiningType::U},
        {0x200B, JoiningType::T},  // an unlisted format character
    };
    for (const auto& c : joining)
        EXPECT_EQ(CharacterData::GetJoiningType(c.c), c.type) << std::hex << int(c.c);

    // Beh's four forms are consecutive, in the order isolated, final, initial, medial, so mixing
    // up two forms shows as a wrong neighbour.
    EXPECT_EQ(CharacterData::GetPresentationForm(0x0628, LetterForm::Isolated), 0xFE8F);
    EXPECT_EQ(CharacterData::GetPresentationForm(0x0628, LetterForm::Final), 0xFE90);
    EXPECT_EQ(CharacterData::GetPresentationForm(0x0628, LetterForm::Initial), 0xFE91);
    EXPECT_EQ(CharacterData::GetPresentationForm(0x0628, LetterForm::Medial), 0xFE92);
    // When the requested form does not exist, the input itself is returned. The same fallback
    // covers the mark 0x064E and the Latin letter below.
    EXPECT_EQ(CharacterData::GetPresentationForm(0x0627, LetterForm::Medial),
              0x0627);  // Alef has no medial form
    // This letter's forms lie in a different block from Beh's, so they cannot be computed by an
    // offset from Beh's range.
    EXPECT_EQ(CharacterData::GetPresentationForm(0x06CC, LetterForm::Initial), 0xFBFE);  // Farsi Yeh
    EXPECT_EQ(CharacterData::GetPresentationForm(0x064E, LetterForm::Isolated), 0x064E);
    EXPECT_EQ(CharacterData::GetPresentationForm(u'a', LetterForm::Final), u'a');
}

}  // namespace
}  // namespace oudiro
