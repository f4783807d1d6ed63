#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <vector>

// A hash table keyed by bytes as the engine hands them out, so that looking a
// key up needs no string to be built: one hash and one comparison per probe.
// Open addressing, never more than half full; entries are never removed.
template <typename Value>
class ByteKeyTable {
public:
    explicit ByteKeyTable(size_t expected = 32) {
        size_t n = 64;
        while (n < expected * 2)
            n *= 2;
        slots_.resize(n);
    }

    Value* find(QByteArrayView key) {
        Slot& slot = slots_[probe(key, qHash(key))];
        return slot.used ? &slot.value : nullptr;
    }

    size_t size() const { return used_; }

    // Adds the key, which must not be in the table yet.
    Value& insert(QByteArrayView key, Value value) {
        if (2 * (used_ + 1) > slots_.size())
            grow();
        const size_t hash = qHash(key);
        Slot& slot = slots_[probe(key, hash)];
        slot = Slot{hash, key.toByteArray(), std::move(value), true};
        ++used_;
        return slot.value;
    }

private:
    struct Slot {
        size_t hash = 0;
        QByteArray key;
        Value value{};
        bool used = false;
    };

    size_t mask() const { return slots_.size() - 1; }

    // The slot holding the key, or the empty slot where it would go.
    size_t probe(QByteArrayView key, size_t hash) const {
        size_t i = hash & mask();
        while (slots_[i].used && !(slots_[i].hash == hash && QByteArrayView(slots_[i].key) == key))
            i = (i + 1) & mask();
        return i;
    }

    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        for (Slot& slot : old) {
            if (!slot.used)
                continue;
            size_t i = slot.hash & mask();
            while (slots_[i].used)
                i = (i + 1) & mask();
            slots_[i] = std::move(slot);
        }
    }

    std::vector<Slot> slots_;
    size_t used_ = 0;
};
