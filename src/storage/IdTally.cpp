/*
 * Keeps IDs in one malloc'd block that moves by handing over its pointer and grows by realloc.
 */
#include "storage/IdTally.h"

#include <cstdlib>
#include <utility>

IdList::IdList(IdList&& other) noexcept
    : m_ids(std::exchange(other.m_ids, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0))
{
}

IdList& IdList::operator=(IdList&& other) noexcept
{
    if (this != &other) {
        std::free(m_ids);
        m_ids = std::exchange(other.m_ids, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
    }
    return *this;
}

IdList::~IdList() { std::free(m_ids); }

bool IdList::append(qint64 id)
{
    if (m_size == m_capacity) {
        // Starts at 4096 entries and doubles, so a million IDs take nine reallocations: 4096, then
        // 8192 up to 1048576.
        const qsizetype grown = m_capacity ? m_capacity * 2 : 4096;
        auto* larger = static_cast<qint64*>(std::realloc(m_ids, size_t(grown) * sizeof(qint64)));
        // A failed realloc leaves the old block in place, so the IDs and capacity stay as they
        // were.
        if (!larger)
            return false;
        m_ids = larger;
        m_capacity = grown;
    }
    m_ids[m_size++] = id;
    return true;
}
