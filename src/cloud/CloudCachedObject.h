#pragma once

#include <unistd.h>
#include <any>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "appservices/NetworkTime.h"
#include "appservices/TimeSpan.h"
#include "cloud/CloudJson.h"
#include "cloud/CloudListeners.h"
#include "cloud/CloudTypeName.h"
#include "encoding/DateTime.h"
#include "engine/EngineLog.h"
#include "engine/Liveness.h"
#include "runtime/Paths.h"

namespace oudiro {

// How a fetch treats a held value.
enum class FetchStyle : std::int32_t {
    Cached = 0,            // the held value when there is one (unexpired, for a fetch with a callback)
    FetchNow = 1,          // always ask the backend
    CachedAndRefetch = 2,  // the held value at once, then again after a new fetch
};

// The models that can keep a versioned disk copy "Cache_{Model}_{version}"; the names are part
// of the file names.
enum class VersionedCloudModel : std::int32_t {
    Venues = 0,
    Products = 1,
    Challenges = 2,
    ReportTypes = 3,
    RankStructure = 4,
    ClubhallRoles = 5,
    Levels = 6,
    Seasons = 7,
    Packages = 8,
    GemToCoinTable = 9,
};

const char* VersionedCloudModelName(VersionedCloudModel model);
// The constants key that holds the model's version ("VERSION_VENUES"), or null for a model the
// backend publishes no version for (such a model never keeps a disk copy).
const char* VersionedCloudModelKey(VersionedCloudModel model);

using CloudVersionTable = std::map<VersionedCloudModel, std::int32_t>;

// A value type that can be written to and read from its disk copy.
template <class T>
concept CloudJsonStorable = requires(const T& value, const CloudJson& json) {
    CloudJson(value);
    json.template get<T>();
};

class CloudCachedVersions;
template <class T, class T2>
class CloudCachedObjectProxy;

// The untyped view of a cached object, for lists of mixed objects (preload, update checks).
class ICloudCachedObject {
public:
    virtual ~ICloudCachedObject() = default;
    virtual DateTime lastFetch() const = 0;
    virtual std::optional<TimeSpan> expiresIn() const = 0;
    virtual bool isFetching() const = 0;
    virtual bool hasValue() const = 0;
    virtual bool hasError() const = 0;
    // The held std::shared_ptr<T> (null when none).
    virtual std::any rawValue() const = 0;
    virtual const std::type_info& valueType() const = 0;
    // "StoreItem[]" and "oudiro::StoreItem[]".
    virtual std::string valueTypeName() const = 0;
    virtual std::string valueTypeQualifiedName() const = 0;
    virtual void EnableVersionCaching(CloudCachedVersions* modelVersions, VersionedCloudModel model) = 0;
    virtual bool Fetch(FetchStyle fetchStyle) = 0;
    // value holds a std::shared_ptr<T>; anything else throws std::bad_any_cast before any change.
    virtual void SetCachedObject(const std::any& value, bool saveToDisk) = 0;
    virtual void SetDirty(bool refetchImmediately) = 0;
    virtual bool CheckForUpdates() = 0;
};

// The view screens and services hold. Callbacks are CloudCallback objects: keep the one you
// passed to cancel or unbind it later.
//
//   ITypedCloudCachedObject<Venues>::Callback onVenues([](const auto& venues) { ... });
//   venues.BindObject(onVenues, true);  ...  venues.UnbindObject(onVenues);
template <class T>
class ITypedCloudCachedObject : public ICloudCachedObject {
public:
    using Value = std::shared_ptr<T>;
    using Callback = CloudCallback<const Value&>;

    virtual Value value() const = 0;
    using ICloudCachedObject::Fetch;
    virtual bool Fetch(Callback onFetchSuccess, FetchStyle style) = 0;
    virtual void CancelFetchCallback(const Callback& onFetchSuccess) = 0;
    virtual void BindObject(Callback objectAction, bool autoFetch) = 0;
    virtual void UnbindObject(const Callback& objectAction) = 0;
    using ICloudCachedObject::SetDirty;
    virtual void SetDirty(bool refetchImmediately, Callback onFetchSuccess) = 0;
};

// One backend value handed to the rest of the client: fetched by its owner's routine, held with
// its state (hasValue, hasError, isFetching), refetched when older than expiresIn (local wall
// clock, NetworkTime::LocalTime), and with version caching kept on disk per backend version.
// Every listener and callback runs on the main thread; one that throws is logged and the others
// still run; a listener may fetch again (a fetch under way then just waits).
//
//   CloudCachedObject<Constants> constants(false, [&](auto done) { ... done(true, value); });
//   constants.Fetch([](const auto& c) { ... }, FetchStyle::Cached);
template <class T>
class CloudCachedObject : public ITypedCloudCachedObject<T> {
public:
    using Value = std::shared_ptr<T>;
    using Callback = typename ITypedCloudCachedObject<T>::Callback;
    using Completion = std::function<void(bool success, Value value)>;
    // Starts the backend work and calls the completion exactly once, on the main thread.
    using FetchObjectDelegate = std::function<void(Completion onFetchComplete)>;

    CloudCachedObject() = default;
    CloudCachedObject(bool autoFetch, FetchObjectDelegate onFetchObjectAction,
                      std::optional<TimeSpan> expiry = std::nullopt)
        : FetchObjectAction(std::move(onFetchObjectAction)), expirySpan(expiry) {
        if (autoFetch) Fetch(FetchStyle::Cached);
    }
    CloudCachedObject(const CloudCachedObject&) = delete;
    CloudCachedObject& operator=(const CloudCachedObject&) = delete;

    // ICloudCachedObject.
    DateTime lastFetch() const override { return lastFetchTime; }
    std::optional<TimeSpan> expiresIn() const override { return expirySpan; }
    void expiresIn(std::optional<TimeSpan> span) { expirySpan = span; }
    bool isFetching() const override { return fetching; }
    bool hasValue() const override { return holding; }
    bool hasError() const override { return failed; }
    std::any rawValue() const override { return heldValue; }
    const std::type_info& valueType() const override { return typeid(T); }
    std::string valueTypeName() const override { return CloudTypeName<T>::Short(); }
    std::string valueTypeQualifiedName() const override { return CloudTypeName<T>::Qualified(); }
    void EnableVersionCaching(CloudCachedVersions* modelVersions, VersionedCloudModel model) override {
        _modelVersions = modelVersions;
        _model = model;
    }
    bool Fetch(FetchStyle style) override;
    void SetCachedObject(const std::any& value, bool saveToDisk) override {
        SetCachedObject(std::any_cast<Value>(value), saveToDisk);
    }
    void SetDirty(bool refetchImmediately) override;
    bool CheckForUpdates() override;

    // ITypedCloudCachedObject.
    Value value() const override { return heldValue; }
    bool Fetch(Callback onFetchSuccess, FetchStyle style) override;
    void CancelFetchCallback(const Callback& onFetchSuccess) override {
        waitingCallbacks.Remove(onFetchSuccess);
    }
    void BindObject(Callback objectAction, bool autoFetch) override;
    void UnbindObject(const Callback& objectAction) override { OnUpdateBoundObjects.Remove(objectAction); }
    void SetDirty(bool refetchImmediately, Callback onFetchSuccess) override {
        waitingCallbacks.Add(std::move(onFetchSuccess));
        SetDirty(refetchImmediately);
    }

    // Stores a value obtained elsewhere as if it had been fetched.
    void SetCachedObject(Value value, bool saveToDisk);
    // The bound listeners, then OnObjectFetched, with the held value (after an in-place edit).
    void RaiseObjectFetchedEvent();
    bool IsExpired() const;
    bool IsVersionCachingEnabled() const { return _modelVersions != nullptr; }
    template <class T2>
    std::unique_ptr<CloudCachedObjectProxy<T, T2>> CreateProxyObject(
        std::function<std::shared_ptr<T2>(const Value&)> valueConverter);

    // The disk copy of the held value for a version, in the persistent data folder.
    std::string GetCacheFilePath(std::int32_t version) const;
    // The completion of a fetch; the routine's completion, SetCachedObject and the disk copy end here.
    void OnFetchComplete(bool success, Value fetchedValue);

    bool raiseEventsOnFailedFetch = false;
    bool enableLogging = false;
    FetchObjectDelegate FetchObjectAction;
    std::int32_t CurrentVersion = 0;
    bool IsLoadedFromFileCache = false;
    // Raised after each successful completion, after the bound listeners.
    CloudListeners<const Value&> OnObjectFetched;
    CloudListeners<const Value&> OnUpdateBoundObjects;
    // The waiting one-shot callbacks, in the order queued (proxies add and remove here).
    CloudListeners<const Value&>& onFetchSuccess() { return waitingCallbacks; }

protected:
    CloudCachedVersions* _modelVersions = nullptr;
    VersionedCloudModel _model = VersionedCloudModel::Venues;
    // Ends with the object: completions and callbacks that arrive later find it gone.
    Liveness liveness;

private:
    bool TryLoadVersionCachedData();
    void FetchCachedData(std::int32_t dataVersion);
    void DeletePreviousCaches(const std::string& exceptionPath) const;
    void SaveToCache();
    std::optional<std::int32_t> TableVersion() const;
    void CallFetchRoutine();

    Value heldValue;
    DateTime lastFetchTime{};
    std::optional<TimeSpan> expirySpan;
    bool holding = false;
    bool failed = false;
    bool fetching = false;
    CloudListeners<const Value&> waitingCallbacks;
};

// The versions table: a cached object whose value maps each model to the version the backend's
// constants publish for it. Its fetch reads the constants (cached style) and updates the held
// table in place, so every holder sees new versions at once.
class CloudCachedVersions : public CloudCachedObject<CloudVersionTable> {
public:
    // readVersion gives the version a constants record holds under a key ("VERSION_VENUES").
    template <class C>
    CloudCachedVersions(bool autoFetch, ITypedCloudCachedObject<C>& cachedConstants,
                        std::function<std::int32_t(const C&, std::string_view key)> readVersion) {
        FetchObjectAction = [this, &cachedConstants, readVersion = std::move(readVersion)](Completion done) {
            typename ITypedCloudCachedObject<C>::Callback onConstants(
                [this, watch = liveness.Watch(), done, readVersion](const std::shared_ptr<C>& constants) {
                    if (!watch.IsAlive()) return;
                    if (!constants) {
                        done(false, nullptr);
                        return;
                    }
                    auto table = value() ? value() : std::make_shared<CloudVersionTable>();
                    for (auto model : {VersionedCloudModel::Venues, VersionedCloudModel::ReportTypes,
                                       VersionedCloudModel::Products, VersionedCloudModel::Challenges,
                                       VersionedCloudModel::Packages})
                        (*table)[model] = readVersion(*constants, VersionedCloudModelKey(model));
                    done(true, table);
                });
            cachedConstants.Fetch(onConstants, FetchStyle::Cached);
        };
        if (autoFetch) Fetch(FetchStyle::Cached);
    }
};

// A typed view of another cached object: every operation forwards to the wrapped object and
// every value goes out through the converter (usually the same object seen as an interface).
template <class T, class T2>
class CloudCachedObjectProxy final : public ITypedCloudCachedObject<T2> {
public:
    using Value = std::shared_ptr<T2>;
    using Callback = typename ITypedCloudCachedObject<T2>::Callback;
    using Converter = std::function<Value(const std::shared_ptr<T>&)>;

    CloudCachedObjectProxy(CloudCachedObject<T>& originalObject, Converter valueConverter)
        : OriginalObject(originalObject), _valueConverter(std::move(valueConverter)) {
        fetchForwarder = typename CloudCachedObject<T>::Callback([this](const std::shared_ptr<T>& val) {
            Value converted = _valueConverter(val);
            auto callbacks = fetchCallbackEvent.TakeAll();
            for (const auto& callback : callbacks)
                CallListenerSafely(OriginalObject.valueTypeName(), callback, converted);
        });
        bindForwarder = typename CloudCachedObject<T>::Callback([this](const std::shared_ptr<T>& val) {
            bindCallbackEvent.Raise(OriginalObject.valueTypeName(), _valueConverter(val));
        });
        OriginalObject.BindObject(bindForwarder, false);
    }
    // The wrapped object never calls a proxy that is gone.
    ~CloudCachedObjectProxy() override {
        OriginalObject.UnbindObject(bindForwarder);
        while (OriginalObject.onFetchSuccess().Contains(fetchForwarder))
            OriginalObject.onFetchSuccess().Remove(fetchForwarder);
    }
    CloudCachedObjectProxy(const CloudCachedObjectProxy&) = delete;
    CloudCachedObjectProxy& operator=(const CloudCachedObjectProxy&) = delete;

    Value value() const override {
        return OriginalObject.hasValue() ? _valueConverter(OriginalObject.value()) : nullptr;
    }
    DateTime lastFetch() const override { return OriginalObject.lastFetch(); }
    std::optional<TimeSpan> expiresIn() const override { return OriginalObject.expiresIn(); }
    bool isFetching() const override { return OriginalObject.isFetching(); }
    bool hasValue() const override { return OriginalObject.hasValue(); }
    bool hasError() const override { return OriginalObject.hasError(); }
    std::any rawValue() const override { return OriginalObject.rawValue(); }
    const std::type_info& valueType() const override { return OriginalObject.valueType(); }
    std::string valueTypeName() const override { return OriginalObject.valueTypeName(); }
    std::string valueTypeQualifiedName() const override { return OriginalObject.valueTypeQualifiedName(); }
    void EnableVersionCaching(CloudCachedVersions* modelVersions, VersionedCloudModel model) override {
        OriginalObject.EnableVersionCaching(modelVersions, model);
    }
    bool Fetch(FetchStyle style) override { return OriginalObject.Fetch(style); }
    void SetCachedObject(const std::any& value, bool saveToDisk) override {
        OriginalObject.SetCachedObject(std::any_cast<std::shared_ptr<T>>(value), saveToDisk);
    }
    void SetDirty(bool refetchImmediately) override { OriginalObject.SetDirty(refetchImmediately); }
    bool CheckForUpdates() override { return OriginalObject.CheckForUpdates(); }

    bool Fetch(Callback onFetchSuccess, FetchStyle style) override {
        fetchCallbackEvent.Add(std::move(onFetchSuccess));
        return OriginalObject.Fetch(fetchForwarder, style);
    }
    void CancelFetchCallback(const Callback& onFetchSuccess) override {
        fetchCallbackEvent.Remove(onFetchSuccess);
        OriginalObject.onFetchSuccess().Remove(fetchForwarder);
    }
    void BindObject(Callback objectAction, bool autoFetch) override {
        bindCallbackEvent.Add(objectAction);
        if (OriginalObject.hasValue()) {
            CallListenerSafely(OriginalObject.valueTypeName(), objectAction,
                               _valueConverter(OriginalObject.value()));
        } else if (autoFetch) {
            Fetch(FetchStyle::Cached);
        }
    }
    void UnbindObject(const Callback& objectAction) override { bindCallbackEvent.Remove(objectAction); }
    void SetDirty(bool refetchImmediately, Callback onFetchSuccess) override {
        Converter convert = _valueConverter;
        OriginalObject.onFetchSuccess().Add(typename CloudCachedObject<T>::Callback(
            [convert, onFetchSuccess](const std::shared_ptr<T>& val) { onFetchSuccess(convert(val)); }));
        OriginalObject.SetDirty(refetchImmediately);
    }

    CloudCachedObject<T>& OriginalObject;
    CloudListeners<const Value&> fetchCallbackEvent;
    CloudListeners<const Value&> bindCallbackEvent;

private:
    Converter _valueConverter;
    typename CloudCachedObject<T>::Callback fetchForwarder;
    typename CloudCachedObject<T>::Callback bindForwarder;
};

// ---- CloudCachedObject members ----

template <class T>
bool CloudCachedObject<T>::Fetch(FetchStyle style) {
    if (enableLogging) EngineLog::Log("Fetching " + valueTypeName());
    if (style == FetchStyle::Cached && holding) return true;
    if (fetching) return false;
    failed = false;
    fetching = true;
    if (style != FetchStyle::FetchNow && TryLoadVersionCachedData()) return true;
    CallFetchRoutine();
    return false;
}

template <class T>
bool CloudCachedObject<T>::Fetch(Callback onFetchSuccess, FetchStyle style) {
    if (holding && !IsExpired()) {
        if (style == FetchStyle::Cached) {
            CallListenerSafely(valueTypeName(), onFetchSuccess, heldValue);
            return true;
        }
        if (style == FetchStyle::CachedAndRefetch)
            CallListenerSafely(valueTypeName(), onFetchSuccess, heldValue);
        waitingCallbacks.Add(std::move(onFetchSuccess));
    } else if (!holding) {
        waitingCallbacks.Add(std::move(onFetchSuccess));
        if (TryLoadVersionCachedData()) return true;
    } else {
        waitingCallbacks.Add(std::move(onFetchSuccess));
    }
    return Fetch(FetchStyle::FetchNow);
}

template <class T>
void CloudCachedObject<T>::CallFetchRoutine() {
    LivenessWatch watch = liveness.Watch();
    auto completion = [this, watch](bool success, Value fetched) {
        if (watch.IsAlive()) OnFetchComplete(success, std::move(fetched));
    };
    if (!FetchObjectAction) {
        completion(false, nullptr);
        return;
    }
    // A routine that throws still ends its fetch, as a failure.
    try {
        FetchObjectAction(completion);
    } catch (const std::exception& e) {
        EngineLog::Error("The fetch of " + valueTypeName() + " failed: " + e.what());
        if (fetching) completion(false, nullptr);
    }
}

template <class T>
void CloudCachedObject<T>::OnFetchComplete(bool success, Value fetchedValue) {
    heldValue = std::move(fetchedValue);
    failed = !success;
    holding = success;
    const std::string where = valueTypeName();
    Value value = heldValue;
    if (success) {
        if (_modelVersions && !(IsLoadedFromFileCache && TableVersion() == CurrentVersion)) SaveToCache();
        lastFetchTime = NetworkTime::LocalTime();
        OnUpdateBoundObjects.Raise(where, value);
        OnObjectFetched.Raise(where, value);
    } else if (raiseEventsOnFailedFetch) {
        OnUpdateBoundObjects.Raise(where, value);
        OnObjectFetched.Raise(where, value);
    }
    if (!waitingCallbacks.Empty()) {
        auto callbacks = waitingCallbacks.TakeAll();
        for (const auto& callback : callbacks) CallListenerSafely(where, callback, value);
    }
    fetching = false;
}

template <class T>
void CloudCachedObject<T>::SetDirty(bool refetchImmediately) {
    heldValue = nullptr;
    holding = false;
    failed = false;
    if (refetchImmediately) Fetch(FetchStyle::FetchNow);
}

template <class T>
void CloudCachedObject<T>::SetCachedObject(Value value, bool saveToDisk) {
    OnFetchComplete(true, value);
    if (saveToDisk && _modelVersions) {
        IsLoadedFromFileCache = true;
        holding = true;
        failed = false;
        SaveToCache();
    }
}

template <class T>
void CloudCachedObject<T>::RaiseObjectFetchedEvent() {
    if (!holding) return;
    Value value = heldValue;
    OnUpdateBoundObjects.Raise(valueTypeName(), value);
    OnObjectFetched.Raise(valueTypeName(), value);
}

template <class T>
void CloudCachedObject<T>::BindObject(Callback objectAction, bool autoFetch) {
    OnUpdateBoundObjects.Add(objectAction);
    if (holding) {
        CallListenerSafely(valueTypeName(), objectAction, heldValue);
    } else if (autoFetch) {
        Fetch(FetchStyle::Cached);
    }
}

template <class T>
bool CloudCachedObject<T>::IsExpired() const {
    if (!expirySpan) return false;
    return TimeBetween(NetworkTime::LocalTime(), AddTime(lastFetchTime, *expirySpan)).count() > 0;
}

template <class T>
template <class T2>
std::unique_ptr<CloudCachedObjectProxy<T, T2>> CloudCachedObject<T>::CreateProxyObject(
    std::function<std::shared_ptr<T2>(const Value&)> valueConverter) {
    return std::make_unique<CloudCachedObjectProxy<T, T2>>(*this, std::move(valueConverter));
}

template <class T>
std::string CloudCachedObject<T>::GetCacheFilePath(std::int32_t version) const {
    return Paths::GetFilePath(std::string("Cache_") + VersionedCloudModelName(_model) + "_" +
                              std::to_string(version));
}

template <class T>
std::optional<std::int32_t> CloudCachedObject<T>::TableVersion() const {
    if (!_modelVersions || !VersionedCloudModelKey(_model)) return std::nullopt;
    auto table = _modelVersions->value();
    if (!_modelVersions->hasValue() || !table) return std::nullopt;
    auto it = table->find(_model);
    if (it == table->end()) return std::nullopt;
    return it->second;
}

template <class T>
bool CloudCachedObject<T>::TryLoadVersionCachedData() {
    // A model the backend publishes no version for keeps no disk copy at all.
    if constexpr (!CloudJsonStorable<T>) return false;
    if (!_modelVersions || !VersionedCloudModelKey(_model)) return false;
    if (_modelVersions->hasValue()) {
        auto version = TableVersion();
        if (!version) return false;
        FetchCachedData(*version);
        return true;
    }
    LivenessWatch watch = liveness.Watch();
    _modelVersions->Fetch(
        typename CloudCachedVersions::Callback([this, watch](const std::shared_ptr<CloudVersionTable>&) {
            if (!watch.IsAlive()) return;
            if (auto version = TableVersion()) {
                FetchCachedData(*version);
            } else {
                CallFetchRoutine();
            }
        }),
        FetchStyle::Cached);
    return true;
}

template <class T>
void CloudCachedObject<T>::FetchCachedData(std::int32_t dataVersion) {
    if (enableLogging) EngineLog::Log("Fetching " + valueTypeName());
    const std::string path = GetCacheFilePath(dataVersion);
    std::error_code ec;
    if constexpr (CloudJsonStorable<T>) {
        if (std::filesystem::exists(path, ec)) {
            try {
                std::ifstream in(path, std::ios::binary);
                std::stringstream text;
                text << in.rdbuf();
                if (!in) throw std::runtime_error("the file cannot be read");
                Value loaded = std::make_shared<T>(CloudJsonUtility::Parse(text.str()).template get<T>());
                CurrentVersion = dataVersion;
                IsLoadedFromFileCache = true;
                holding = true;
                failed = false;
                OnFetchComplete(true, loaded);
                OnUpdateBoundObjects.Raise(valueTypeName(), loaded);
                return;
            } catch (const std::exception& e) {
                CurrentVersion = 0;
                EngineLog::Error("Failed to load cached object from " + path + ". " + e.what());
            }
        }
    }
    IsLoadedFromFileCache = false;
    CallFetchRoutine();
}

template <class T>
void CloudCachedObject<T>::DeletePreviousCaches(const std::string& exceptionPath) const {
    namespace fs = std::filesystem;
    const fs::path keep = fs::path(exceptionPath).filename();
    const std::string prefix = std::string("Cache_") + VersionedCloudModelName(_model) + "_";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(exceptionPath).parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && entry.path().filename() != keep) fs::remove(entry.path(), ec);
    }
}

template <class T>
void CloudCachedObject<T>::SaveToCache() {
    if constexpr (CloudJsonStorable<T>) {
        auto version = TableVersion();
        if (!version || !heldValue) return;
        CurrentVersion = *version;
        const std::string path = GetCacheFilePath(*version);
        try {
            const std::string text =
                CloudJson(*heldValue).dump(-1, ' ', false, CloudJson::error_handler_t::replace);
            DeletePreviousCaches(path);
            // Written beside and renamed over: a reader never sees half a copy.
            const std::string temporary = path + ".tmp" + std::to_string(::getpid());
            {
                std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
                out << text;
                out.close();
                if (!out) throw std::runtime_error("the file cannot be written");
            }
            std::filesystem::rename(temporary, path);
        } catch (const std::exception& e) {
            EngineLog::Error("Failed to save cached object to " + path + ". " + e.what());
        }
    }
}

template <class T>
bool CloudCachedObject<T>::CheckForUpdates() {
    if (holding && !_modelVersions) return false;
    if (holding) {
        auto version = TableVersion();
        if (!version || *version == CurrentVersion) return false;
    }
    Fetch(FetchStyle::FetchNow);
    return true;
}

}  // namespace oudiro
