#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/DrawList.h"
#include "engine/Liveness.h"
#include "engine/Resources.h"

namespace oudiro {

class RectTransform;
class Scene;
class Text;
class Image;
class LayoutGroup;

// Mirrors its element once when the interface language's direction differs from the side it is
// laid out for. Elements are authored left to right; after a language switch UpdateAll() lays out
// every mirroring component of the active objects again. The kinds below add their own change
// before the base step (the element's rectangle mirrored in its parent, unless
// dontLocalizeLayout), and every toggle inverts isRTL.
class LocalizedLayout : public Component {
public:
    bool isRTL = false;
    bool autoChangeLayout = true;

    // Toggles when isRTL differs from the interface language's direction.
    virtual void UpdateLayout();
    virtual void ToggleRTL();
    void SetRTL(bool value);
    // ToggleRTL on every mirroring component on the element and below it (inactive ones too);
    // the second form only when isRight differs from this component's side.
    void ToggleComponentAndChildren();
    void ToggleComponentAndChildren(bool isRight);
    bool isToggled() const { return isRTL; }

    static void UpdateAll();
    static void UpdateAll(Scene& scene);
    // Mirrors a rectangle horizontally in its parent; vertical values stay.
    static void FlipLayout(RectTransform& rect);
    // Reverses the order of an object's children.
    static void ReverseChildren(EngineObject& object);

protected:
    void Awake() override;
    // A component that was inactive during a language switch lays itself out when enabled again.
    void OnEnable() override;
    virtual bool DontLocalizeLayout() const { return false; }

private:
    // The language switches so far; the count this component last took part in.
    static uint64_t& Switches();
    uint64_t switchesSeen = 0;
};

// Also reverses the order of the element's children.
class LocalizedGroupLayout : public LocalizedLayout {
public:
    bool dontLocalizeLayout = false;
    void ToggleRTL() override;

protected:
    bool DontLocalizeLayout() const override { return dontLocalizeLayout; }
};

// Also mirrors a layout group: left and right child alignment exchanged, optionally the child
// order reversed and the left and right padding exchanged.
class LocalizedLayoutGroup : public LocalizedLayout {
public:
    WeakRef<LayoutGroup> layoutGroup;
    bool dontLocalizeLayout = false;
    bool localizeChildOrder = false;
    bool localizeLayoutPadding = false;
    void ToggleRTL() override;

protected:
    bool DontLocalizeLayout() const override { return dontLocalizeLayout; }
};

// Also flips an image horizontally and/or swaps its sprite for the side.
class LocalizedImageLayout : public LocalizedLayout {
public:
    WeakRef<Image> image;
    const Sprite* onSprite = nullptr;
    const Sprite* offSprite = nullptr;
    bool dontLocalizeLayout = false;
    bool flipObjectHorizonatlly = false;
    void ToggleRTL() override;

protected:
    bool DontLocalizeLayout() const override { return dontLocalizeLayout; }
};

// Also exchanges a text's left and right alignment. One text component serves legacy and
// renderer texts here, so the two kinds do the same.
class LocalizedTextLayout : public LocalizedLayout {
public:
    WeakRef<Text> text;
    bool dontLocalizeLayout = false;
    void ToggleRTL() override;

protected:
    bool DontLocalizeLayout() const override { return dontLocalizeLayout; }
};

class LocalizedLabelLayout : public LocalizedLayout {
public:
    WeakRef<Text> text;  // its own object's text when unset
    bool dontLocalizeLayout = false;
    void ToggleRTL() override;
    // Left and right alignment exchanged in every row; centred alignments stay.
    static void ToggleTextAlignment(Text& text);

protected:
    void Awake() override;
    bool DontLocalizeLayout() const override { return dontLocalizeLayout; }
};

class LocalizedMultipleLabelLayout : public LocalizedLayout {
public:
    std::vector<WeakRef<Text>> texts;
    bool dontLocalizeLayout = false;
    void ToggleRTL() override;
    // Every text below the element; their translation components stop correcting alignment
    // themselves, so the two do not fight.
    void LinkAllChildren();

protected:
    bool DontLocalizeLayout() const override { return dontLocalizeLayout; }
};

}  // namespace oudiro
