#pragma once

#include <QtGlobal>

// IDs in one block grown with realloc. A large block grows where it lies
// (the system remaps it, or the heap's top extends), so gathering a million
// IDs writes each page once and reuses freed memory; a vector copies itself
// to new pages at every doubling, which costs more than the IDs' own writes.
class IdList {
public:
    IdList() = default;
    IdList(IdList&& other) noexcept;
    IdList& operator=(IdList&& other) noexcept;
    IdList(const IdList&) = delete;
    IdList& operator=(const IdList&) = delete;
    ~IdList();

    // False when no memory was left (the list is then unchanged).
    bool append(qint64 id);
    qsizetype size() const { return m_size; }
    qint64 operator[](qsizetype index) const { return m_ids[index]; }
    qint64* begin() { return m_ids; }
    qint64* end() { return m_ids + m_size; }

private:
    qint64* m_ids = nullptr;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
};

// What the aggregate id_tally(id, a, b) gathers in one pass over the matching
// rows: their IDs in ascending order (so their count) and the sums of a and b
// (nulls left out, as sum() does, but added without losing the decimals'
// rounding errors: see IdTally.cpp). The history counts its orders with it
// and then reads any page by the IDs of its rows, instead of walking every
// row before the page again. The value of id_tally() is the count; the rest
// is left for the caller on the connection (Connection::takeIdTally), so
// millions of IDs are never copied through a value.
struct IdTally {
    IdList ids;
    double firstSum = 0;
    double secondSum = 0;
};
