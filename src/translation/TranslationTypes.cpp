/*
 * Describes the text, benchmark and layout components to a TypeRegistry, so that they can be found
 * by their string names. Each Register call pairs a type with its base and a name, then chains the
 * members reachable by key: Field binds a data member directly, while Property goes through a
 * getter and a setter. A check on Localize guards the whole set, so calling again with the same
 * registry adds no types.
 */
#include "translation/TranslationTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "translation/ArabicText.h"
#include "translation/FeltboxTextField.h"
#include "translation/LanguageSwitch.h"
#include "translation/Localize.h"
#include "translation/LocalizedLayout.h"
#include "translation/RTLBenchmark.h"

namespace oudiro {

void RegisterTranslationTypes(TypeRegistry& r) {
    // Runs ahead of the early return below, so it happens on every call, even when the registry
    // already holds the types.
    InstallLanguageSwitch();
    // Localize stands for the entire set: once it is present, everything below is skipped.
    // Registering it alone somewhere else first would therefore keep the other types out.
    if (r.Of<Localize>()) return;
    // The strings are independent of the enumerators, so renaming an enumerator leaves its
    // registered name as it was until the text here is edited too.
    r.RegisterEnum<BenchmarkType>("BenchmarkType",
                                  {{"BidiProcessor", BenchmarkType::BidiProcessor},
                                   {"BidiProcessor_Caching", BenchmarkType::BidiProcessor_Caching},
                                   {"BidiProcessor_Dual", BenchmarkType::BidiProcessor_Dual},
                                   {"BidiProcessor_Caching_Dual", BenchmarkType::BidiProcessor_Caching_Dual},
                                   {"ShapingPackage", BenchmarkType::ShapingPackage}});
    // The four switches share one name between getter and setter, and the lambdas choose the right
    // overload by argument. Values set by key thus pass through the setter, while stripRTFInSource
    // is written straight to the member.
    r.Register<FeltboxTextField, Text>("oudiro.FeltboxTextField")
        .Field("stripRTFInSource", &FeltboxTextField::stripRTFInSource)
        .Property<bool>(
            "emojiEnabled", [](const FeltboxTextField& t) { return t.emojiEnabled(); },
            [](FeltboxTextField& t, bool v) { t.emojiEnabled(v); })
        .Property<bool>(
            "RTLEnabled", [](const FeltboxTextField& t) { return t.RTLEnabled(); },
            [](FeltboxTextField& t, bool v) { t.RTLEnabled(v); })
        .Property<bool>(
            "autoAlignEnabled", [](const FeltboxTextField& t) { return t.autoAlignEnabled(); },
            [](FeltboxTextField& t, bool v) { t.autoAlignEnabled(v); })
        .Property<bool>(
            "autoSetFlowEnabled", [](const FeltboxTextField& t) { return t.autoSetFlowEnabled(); },
            [](FeltboxTextField& t, bool v) { t.autoSetFlowEnabled(v); });
    r.Register<ArabicText, Text>("oudiro.ArabicText");
    r.Register<RTLBenchmark, Component>("oudiro.RTLBenchmark")
        .Field("sourceText", &RTLBenchmark::sourceText)
        .Field("loopBenchmark", &RTLBenchmark::loopBenchmark)
        .Field("targetTextField", &RTLBenchmark::targetTextField)
        .Field("benchmarkType", &RTLBenchmark::benchmarkType)
        .Field("repeatBenchmarkEverySeconds", &RTLBenchmark::repeatBenchmarkEverySeconds);
    r.Register<Localize, Component>("oudiro.Localize")
        .Field("term", &Localize::term)
        .Field("fixAlignmentRTL", &Localize::fixAlignmentRTL);
    // The base of the registrations that follow, and registered ahead of them. Its two fields are
    // listed only here, whereas dontLocalizeLayout is listed by each derived type, so a new layout
    // type has to add that key itself.
    r.Register<LocalizedLayout, Component>("oudiro.LocalizedLayout")
        .Field("isRTL", &LocalizedLayout::isRTL)
        .Field("autoChangeLayout", &LocalizedLayout::autoChangeLayout);
    r.Register<LocalizedGroupLayout, LocalizedLayout>("oudiro.LocalizedGroupLayout")
        .Field("dontLocalizeLayout", &LocalizedGroupLayout::dontLocalizeLayout);
    // Differs from the type above only in word order, in both the class and the registered name;
    // the two carry different fields.
    r.Register<LocalizedLayoutGroup, LocalizedLayout>("oudiro.LocalizedLayoutGroup")
        .Field("layoutGroup", &LocalizedLayoutGroup::layoutGroup)
        .Field("dontLocalizeLayout", &LocalizedLayoutGroup::dontLocalizeLayout)
        .Field("localizeChildOrder", &LocalizedLayoutGroup::localizeChildOrder)
        .Field("localizeLayoutPadding", &LocalizedLayoutGroup::localizeLayoutPadding);
    r.Register<LocalizedImageLayout, LocalizedLayout>("oudiro.LocalizedImageLayout")
        .Field("image", &LocalizedImageLayout::image)
        .Field("onSprite", &LocalizedImageLayout::onSprite)
        .Field("offSprite", &LocalizedImageLayout::offSprite)
        .Field("dontLocalizeLayout", &LocalizedImageLayout::dontLocalizeLayout)
        .Field("flipObjectHorizonatlly", &LocalizedImageLayout::flipObjectHorizonatlly);
    r.Register<LocalizedTextLayout, LocalizedLayout>("oudiro.LocalizedTextLayout")
        .Field("text", &LocalizedTextLayout::text)
        .Field("dontLocalizeLayout", &LocalizedTextLayout::dontLocalizeLayout);
    r.Register<LocalizedLabelLayout, LocalizedLayout>("oudiro.LocalizedLabelLayout")
        .Field("text", &LocalizedLabelLayout::text)
        .Field("dontLocalizeLayout", &LocalizedLabelLayout::dontLocalizeLayout);
    // The key is texts here, against text in the single-label type above.
    r.Register<LocalizedMultipleLabelLayout, LocalizedLayout>("oudiro.LocalizedMultipleLabelLayout")
        .Field("texts", &LocalizedMultipleLabelLayout::texts)
        .Field("dontLocalizeLayout", &LocalizedMultipleLabelLayout::dontLocalizeLayout);
}

}  // namespace oudiro
