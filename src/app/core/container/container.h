/*
 * Builds and shares objects from typed recipes, using the address of the recipe object as the key.
 * read() makes a service once and keeps it until the container dies; watch() makes a holder per
 * argument and keeps only a weak reference, so the handles decide its lifetime. Both look for an
 * existing object first, then for an override, then fall back to the recipe's own create function.
 * Recipes must therefore stay at one address for as long as the container is used.
 */
#pragma once

#include "core/container/provider.h"

#include <QString>

#include <any>
#include <cassert>
#include <map>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

class QQmlEngine;
class QObject;

namespace mirvale {

class HolderBase;

// A replacement recipe for one provider or family, for tests.
struct Override
{
    // Address of the Provider or FamilyProvider; the recipe's name plays no part in lookup.
    const void *key;
    std::any create; // the provider's or family's create function type
};

// type_identity_t keeps `create` out of template deduction, so a plain lambda converts and T comes
// from the provider alone.
template<class T>
Override override(const Provider<T> &provider,
                  std::type_identity_t<std::function<std::shared_ptr<T>(Container &)>> create)
{
    return {&provider, std::move(create)};
}

template<class T, class Arg>
Override override(const FamilyProvider<T, Arg> &family,
                  std::type_identity_t<std::function<std::unique_ptr<T>(Container &, const Arg &)>> create)
{
    return {&family, std::move(create)};
}

// A ref-counted watch of one family member. The holder lives while at least one handle does.
template<class T>
class WatchHandle
{
public:
    WatchHandle() = default;
    // The cast down from HolderBase requires T to derive from it.
    [[nodiscard]] T *get() const { return m_entry ? static_cast<T *>(m_entry->holder) : nullptr; }
    T *operator->() const { return get(); }
    [[nodiscard]] explicit operator bool() const { return get() != nullptr; }
    void reset() { m_entry.reset(); }

    // Shared by all copies of a handle; its destructor runs when the last copy goes and triggers
    // the release.
    struct Entry
    {
        HolderBase *holder = nullptr;
        std::function<void()> release;
        ~Entry()
        {
            if (release)
                release();
        }
    };
    explicit WatchHandle(std::shared_ptr<Entry> entry)
        : m_entry(std::move(entry))
    {
    }

private:
    std::shared_ptr<Entry> m_entry;
};

// The one root container: single-instance services created on first read, per-argument holder
// families, and overrides for tests. Nothing else in the program is global.
class Container
{
public:
    explicit Container(std::vector<Override> overrides = {});
    ~Container();
    Container(const Container &) = delete;
    Container &operator=(const Container &) = delete;

    template<class T>
    T &read(const Provider<T> &provider)
    {
        if (auto it = m_instances.find(&provider); it != m_instances.end())
            return *static_cast<T *>(it->second.get());
        std::shared_ptr<T> created;
        if (auto *replacement = overrideFor<std::function<std::shared_ptr<T>(Container &)>>(&provider))
            created = (*replacement)(*this);
        else
            created = provider.create(*this);
        assert(created && "a provider must create an instance");
        // Taken before the move below empties `created`.
        T *raw = created.get();
        // Another read may have created the same instance while this one was being built.
        if (auto it = m_instances.find(&provider); it != m_instances.end())
            return *static_cast<T *>(it->second.get());
        m_instances.emplace(&provider, std::static_pointer_cast<void>(std::move(created)));
        // Recorded only after creation, so dependencies come first: if A's recipe reads B, the
        // order is B, A, and the destructor releases A before B.
        m_creationOrder.push_back(&provider);
        return *raw;
    }

    template<class T, class Arg>
    WatchHandle<T> watch(const FamilyProvider<T, Arg> &family, const Arg &arg)
    {
        using Entry = typename WatchHandle<T>::Entry;
        // The reference stays good if create() watches another family, since rehashing an
        // unordered_map does not move its elements.
        auto &members = familyMembers<Arg>(&family);
        if (auto it = members->find(arg); it != members->end()) {
            // An expired entry falls through and a fresh holder is built for the same argument.
            if (auto entry = it->second.lock())
                return WatchHandle<T>(std::static_pointer_cast<Entry>(entry));
        }
        std::unique_ptr<T> created;
        if (auto *replacement = overrideFor<std::function<std::unique_ptr<T>(Container &, const Arg &)>>(&family))
            created = (*replacement)(*this, arg);
        else
            created = family.create(*this, arg);
        assert(created && "a family must create a holder");
        auto entry = std::make_shared<Entry>();
        entry->holder = created.release();
        // Weak, so a handle may outlive the container; its holder is then still discarded, and
        // just the map clean-up is skipped.
        std::weak_ptr<std::map<Arg, std::weak_ptr<void>>> weakMembers = members;
        HolderBase *holder = entry->holder;
        // Captures the holder and not the entry, which would otherwise keep itself alive.
        entry->release = [weakMembers, arg, holder] {
            if (auto map = weakMembers.lock()) {
                // This entry already counts as expired while its destructor runs; a live entry
                // under the same argument is left in place.
                if (auto it = map->find(arg); it != map->end() && it->second.expired())
                    map->erase(it);
            }
            discardHolder(holder);
        };
        (*members)[arg] = entry;
        return WatchHandle<T>(entry);
    }

    // Whether a family currently holds a member for arg (for tests and diagnostics).
    template<class T, class Arg>
    [[nodiscard]] bool hasMember(const FamilyProvider<T, Arg> &family, const Arg &arg)
    {
        // Creates the family's empty map if there is none yet, which is why this method is not
        // const.
        auto &members = familyMembers<Arg>(&family);
        auto it = members->find(arg);
        return it != members->end() && !it->second.expired();
    }

    // QML reaches the container through the engine it was attached to.
    void attachTo(QQmlEngine *engine);
    [[nodiscard]] static Container *of(const QObject *qmlObject);
    [[nodiscard]] static Container *of(QQmlEngine *engine);

private:
    static void discardHolder(HolderBase *holder);

    template<class F>
    const F *overrideFor(const void *key) const
    {
        auto it = m_overrides.find(key);
        // any_cast gives null unless the stored function has exactly type F, and the caller then
        // uses the normal recipe.
        return it == m_overrides.end() ? nullptr : std::any_cast<F>(&it->second);
    }

    template<class Arg>
    std::shared_ptr<std::map<Arg, std::weak_ptr<void>>> &familyMembers(const void *key)
    {
        auto &slot = m_families[key];
        if (!slot.has_value())
            slot = std::make_shared<std::map<Arg, std::weak_ptr<void>>>();
        // The cast relies on a key being used with a single Arg, which holds because the key is
        // the address of a FamilyProvider typed on it.
        return *std::any_cast<std::shared_ptr<std::map<Arg, std::weak_ptr<void>>>>(&slot);
    }

    std::unordered_map<const void *, std::any> m_overrides;
    std::unordered_map<const void *, std::shared_ptr<void>> m_instances;
    std::vector<const void *> m_creationOrder;
    // Each value holds a shared_ptr to a std::map, so Arg needs an ordering.
    std::unordered_map<const void *, std::any> m_families;
};

} // namespace mirvale
