#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/EngineObject.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/ScreenMetrics.h"
#include "engine/assets/TemplateIO.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"

namespace oudiro::Loomwork {

// Blends the canvas scaling between a phone and a tablet aspect ratio and publishes how
// tablet-like the screen is, in single precision.
class AspectCanvasScaler : public CanvasScaler {
public:
    float iPhoneAspectRatio = 1.7777778f;
    float iPadAspectRatio = 1.333984375f;
    static constexpr float TableScaleFactor = 1.15f;

    static float& PhoneToTabletRatio();
    static float DeviceSpecificScale();

    float ComputeScaleFactor(const ScreenMetrics& screen) override;
    // The match factor for an aspect ratio (width / height), clamped to 0..1.
    float MatchFactorFor(float aspect) const;
};

enum class ExpansionType { Expand = 0, Contract = 1 };

// Widens (or narrows) a rectangle by the screen's cut-outs on the left and right.
class RectTransformExpander : public Component {
public:
    struct ScreenCutouts {
        float left = 0;
        float right = 0;
        ScreenOrientation orientation = ScreenOrientation::Portrait;

        explicit ScreenCutouts(const ScreenMetrics& screen);
        bool HasChanged() const;
    };

    ExpansionType expansionType = ExpansionType::Expand;
    float originalMinOffsetX = 0;
    float originalMaxOffsetX = 0;

    static void RefreshScreenCutouts();
    static const std::optional<ScreenCutouts>& Cutouts() { return cutouts(); }
    static void ExpandTransform(RectTransform& view);
    // Forgets the measured insets; for a new engine.
    static void ResetCutouts() { cutouts().reset(); }

    void ExpandTransform();
    void ContractTransform();
    void ActivateExpander();
    void DeactivateExpander();
    void ActivateExpanderRecursively();
    void DeactivateExpanderRecursively();

protected:
    void Awake() override;

private:
    static std::optional<ScreenCutouts>& cutouts();
};

// Watches the screen orientation and re-measures the cut-outs when it changes.
class RectTransformOrientationChangeDetector : public Component {
public:
    static RectTransformOrientationChangeDetector& Instance();
    static Event<>& OnOrientationChanged();

protected:
    void Awake() override;
    void Update() override;

private:
    static WeakRef<RectTransformOrientationChangeDetector>& instance();
    ScreenOrientation orientation = ScreenOrientation::Portrait;
};

// Hands out the rectangles of stacked controls, each below the one before.
class RectGenerator {
public:
    void Initialize(Rect initialRect);
    Rect GenerateRect(float height);
    void AddSpace(float spaceAmount) { lastControlRect.y += spaceAmount; }
    float GetHeight() const { return lastControlRect.y + lastControlRect.height - windowRect.y; }

protected:
    Rect windowRect{};
    Rect lastControlRect{};
};

// As RectGenerator, one call behind: each call returns the rectangle the call before prepared,
// starting with a 16-high line.
class GUIRectGenerator : public RectGenerator {
public:
    void Initialize(Rect initialRect);
    Rect GenerateRect(float height);
    Rect LastControlRect() const { return lastControlRect; }
};

// A list of cells under a layout group, copied from one template, with hidden spare cells kept
// for reuse (oldest first).
template <class T>
class UIList : public Component {
public:
    WeakRef<LayoutGroup> layoutGroup;
    WeakRef<T> cellTemplate;

    virtual int NumberOfCells() = 0;
    virtual void UpdateCell(int index, T& cell) = 0;
    virtual void ReloadCells() {
        for (std::size_t i = 0; i < cells.size(); ++i) UpdateCell(static_cast<int>(i), *cells[i]);
    }

    const std::vector<T*>& Cells() const { return cells; }
    const std::vector<T*>& PooledCells() const { return pooledCells; }

    void Refresh() {
        const int n = NumberOfCells();
        while (static_cast<int>(cells.size()) < n) AddCell();
        while (static_cast<int>(cells.size()) > n && n >= 0) PoolCell(0);
        ReloadCells();
    }
    void RemoveAllCells() {
        while (!cells.empty()) PoolCell(0);
    }
    void ClearAllCells() {
        cells.clear();
        pooledCells.clear();
        if (LayoutGroup* g = layoutGroup.Get()) {
            std::vector<EngineObject*> children = g->Object().Children();
            for (EngineObject* c : children) c->Destroy();
        }
    }
    void ClearAndRefreash() {
        ClearAllCells();
        Refresh();
    }

protected:
    UIList() {
        cells.reserve(10);
        pooledCells.reserve(10);
    }

private:
    void AddCell() {
        T* cell = nullptr;
        if (!pooledCells.empty()) {
            cell = pooledCells.front();
            pooledCells.erase(pooledCells.begin());
            cell->Object().SetActive(true);
        } else {
            T* t = cellTemplate.Get();
            if (!t) throw std::logic_error("The list has no cell template");
            EngineObject* parent = layoutGroup.Get() ? &layoutGroup.Get()->Object() : &Object();
            cell = &oudiro::Instantiate(*t, parent, false);
            std::string name = cell->Object().Name();
            const std::string suffix = "(Clone)";
            if (name.size() >= suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                name.erase(name.size() - suffix.size());
            cell->Object().SetName(name);
        }
        cells.push_back(cell);
        cell->Object().SetName("Cell" + std::to_string(cells.size() - 1));
        cell->Transform().localScale = Vector3::One();
    }
    void PoolCell(std::size_t i) {
        T* cell = cells[i];
        cell->Object().SetActive(false);
        pooledCells.push_back(cell);
        cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(i));
    }

    std::vector<T*> cells;
    std::vector<T*> pooledCells;
};

}  // namespace oudiro::Loomwork
