#pragma once

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <utility>
#include <vector>

#include "views/TypeNames.h"

namespace oudiro::Loomwork {

// Made and prepared by the user of a pool, usually the screen that shows the list.
template <class T>
class IObjectPoolProvider {
public:
    virtual ~IObjectPoolProvider() = default;
    virtual T OnPoolNeedsNewObject() = 0;
    virtual void OnPoolWillReuse(T obj) = 0;
    virtual void OnPoolWillPool(T obj) = 0;
};

class IObjectPool {
public:
    virtual ~IObjectPool() = default;
    virtual void PoolAllActiveObjects() = 0;
};

// Keeps the objects of a list for reuse: a rebuild returns every shown object, then requests one
// per item, and gets the held ones back (the last returned first) before new ones are made.
//
//   pool.PoolAllActiveObjects();
//   for (auto& item : items) Fill(pool.RequestObject(), item);
template <class T>
class ObjectPool : public IObjectPool {
public:
    explicit ObjectPool(IObjectPoolProvider<T>& provider, std::size_t collectionCapacity = 16)
        : poolProvider(provider) {
        active.reserve(collectionCapacity);
        pooled.reserve(collectionCapacity);
    }

    const std::vector<T>& activeObjects() const { return active; }
    std::size_t PooledCount() const { return pooled.size(); }

    T RequestObject() {
        T obj;
        if (pooled.empty()) {
            obj = poolProvider.OnPoolNeedsNewObject();
        } else {
            obj = pooled.back();
            pooled.pop_back();
        }
        poolProvider.OnPoolWillReuse(obj);
        active.push_back(obj);
        return obj;
    }

    void PoolObject(T obj) {
        auto it = std::find(active.begin(), active.end(), obj);
        if (it != active.end()) active.erase(it);
        pooled.push_back(obj);
        poolProvider.OnPoolWillPool(obj);
    }

    void PoolAllActiveObjects() override {
        while (!active.empty()) {
            T obj = active.back();
            pooled.push_back(obj);
            active.pop_back();
            poolProvider.OnPoolWillPool(obj);
        }
    }

    void PreloadObjects(std::size_t count) {
        while (pooled.size() < count) pooled.push_back(poolProvider.OnPoolNeedsNewObject());
    }

private:
    IObjectPoolProvider<T>& poolProvider;
    std::vector<T> active;
    std::vector<T> pooled;  // a stack: the back is the top
};

// One pool per element type, for lists that mix kinds of cells.
class MultiObjectPool : public IObjectPool {
public:
    explicit MultiObjectPool(std::size_t poolCapacity = 4) { pools.reserve(poolCapacity); }

    template <class T>
    ObjectPool<T>& CreatePool(IObjectPoolProvider<T>& provider, std::size_t objectCapacity = 16) {
        auto pool = std::make_unique<ObjectPool<T>>(provider, objectCapacity);
        ObjectPool<T>& ref = *pool;
        const std::type_index key(typeid(T));
        for (auto& [k, p] : pools)
            if (k == key) {
                p = std::move(pool);
                return ref;
            }
        pools.emplace_back(key, std::move(pool));
        return ref;
    }
    template <class T>
    ObjectPool<T>* GetPool() {
        for (auto& [k, p] : pools)
            if (k == std::type_index(typeid(T))) return static_cast<ObjectPool<T>*>(p.get());
        return nullptr;
    }
    template <class T>
    T RequestObject() {
        return Require<T>().RequestObject();
    }
    template <class T>
    void PoolObject(T obj) {
        Require<T>().PoolObject(obj);
    }
    void PoolAllActiveObjects() override {
        for (auto& [k, p] : pools) p->PoolAllActiveObjects();
    }

private:
    template <class T>
    ObjectPool<T>& Require() {
        ObjectPool<T>* p = GetPool<T>();
        if (!p)
            throw std::runtime_error("No pool defined with the type " +
                                     FullNameOf<std::remove_pointer_t<T>>());
        return *p;
    }
    std::vector<std::pair<std::type_index, std::unique_ptr<IObjectPool>>> pools;
};

}  // namespace oudiro::Loomwork
