#pragma once

// A translation package for screen tests: every term comes back as its key, and a formatted term
// as "Key(arg0, arg1)", so a test checks which key and arguments a screen showed without the
// term tables.
//
//   IdentityTranslator keys;  // installed while it lives
//   EXPECT_EQ(TranslateUtility::TranslateFormat("Table/Score", {12}), "Table/Score(12)");

#include "runtime/ILocalizationPackage.h"

namespace oudiro::testsupport {

class IdentityTranslator final : public ILocalizationPackage {
public:
    explicit IdentityTranslator(bool rightToLeft = false);
    ~IdentityTranslator() override;
    IdentityTranslator(const IdentityTranslator&) = delete;
    IdentityTranslator& operator=(const IdentityTranslator&) = delete;

    std::optional<std::string> GetTermTranslation(std::string_view, bool) const override { return {}; }
    bool IsRight2Left() const override { return rightToLeft; }
    bool ShowsKeysWithArguments() const override { return true; }
    void SetRight2Left(bool value) { rightToLeft = value; }

private:
    const ILocalizationPackage* previous;
    bool rightToLeft;
};

}  // namespace oudiro::testsupport
