// An ordered collection keyed by text: positions count from 1 in order of
// addition, keys compare without regard to letter case.
#pragma once

#include <QString>
#include <vector>

#include "platform/onerror.h"

namespace tb::platform {

template <class T> class KeyedCollection {
  public:
    // Fails (and changes nothing) when the key is already present.
    void Add(T item, const QString& key) {
        if (find(key) >= 0) throw RuntimeError(457); // key already associated
        entries_.push_back({key, std::move(item)});
    }
    void Remove(const QString& key) {
        int i = find(key);
        if (i < 0) throw RuntimeError(ErrInvalidCall);
        entries_.erase(entries_.begin() + i);
    }
    // 1-based; the later entries move up one position.
    void Remove(int position) {
        if (position < 1 || position > Count()) throw RuntimeError(9); // subscript out of range
        entries_.erase(entries_.begin() + (position - 1));
    }
    // 1-based.
    T& Item(int position) {
        if (position < 1 || position > Count()) throw RuntimeError(9); // subscript out of range
        return entries_[position - 1].item;
    }
    T& Item(const QString& key) {
        int i = find(key);
        if (i < 0) throw RuntimeError(ErrInvalidCall);
        return entries_[i].item;
    }
    bool Contains(const QString& key) const { return find(key) >= 0; }
    int Count() const { return static_cast<int>(entries_.size()); }

  private:
    int find(const QString& key) const {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].key.compare(key, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
        return -1;
    }
    struct Entry {
        QString key;
        T item;
    };
    std::vector<Entry> entries_;
};

} // namespace tb::platform
