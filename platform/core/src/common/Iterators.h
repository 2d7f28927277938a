// Core iterators as the rest of the library makes and reads them (the flat
// interface of QVX_containers.h walks them): a walk over copies of fixed-size
// records, such as the page handles of a document's page sequence.
#ifndef QVX_CORE_ITERATORS_H
#define QVX_CORE_ITERATORS_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "QVX.h"

namespace qvx {

// A new iterator over copies of `count` records of `size` bytes each,
// standing on record `position` (past the last one when position >= count).
// `kept` (when given) lives as long as the records: what pointers in them
// point into.
QVX_Iterator NewRecordIterator(const void* records, std::size_t size, std::size_t count, std::size_t position = 0,
                               std::shared_ptr<const void> kept = nullptr);

// A new iterator over the unsigned 32-bit values of ranges (low and high
// inclusive), ascending, each value once: the ranges are sorted and merged,
// and walked without being expanded. Current gives the address of a value
// the iterator holds, good until its next step.
QVX_Iterator NewRangeIterator(std::vector<std::pair<std::uint32_t, std::uint32_t>> ranges);

// The record an iterator stands on, null when it stands past its last one.
// Throws Failure "null iterator" or "invalid iterator handle".
const void* CurrentRecord(QVX_Iterator iterator);

}  // namespace qvx

#endif
