// The filter base: windows of input, counts, positions, seeking, the chain,
// and the handles that carry filters across the flat interface.
#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "Call.h"
#include "Filters.h"

namespace qvx::filters {
namespace {

// What the registry keeps behind a filter's handle: the filter, and the
// filter itself while the caller owns it.
class FilterHandle final : public Object {
 public:
  explicit FilterHandle(Filter* f) : filter(f) {}
  // Not an owner: this stays set whoever owns the filter, and ~Filter releases the slot, so a slot
  // that still resolves points at a live filter.
  Filter* filter;
  // Filled by Give and emptied by Take. While it is empty the handle still resolves, but Take
  // refuses it.
  std::unique_ptr<Filter> owned;
};

FilterHandle* SlotOf(QVX_Filter handle) {
  if (handle == nullptr) throw Failure{"null filter"};
  auto* slot = Resolve<FilterHandle>(handle, Kind::Filter);
  if (slot == nullptr) throw Failure{"invalid filter handle (the filter is gone)"};
  return slot;
}

std::string Named(const Filter& f, const char* what) { return std::string(f.Name()) + what; }

}  // namespace

// The first request registers a slot without ownership, and later ones return the same token, so a
// filter keeps one handle for life however often it changes owner. Zero means that no handle was
// made yet.
std::uint64_t MakeToken(Filter& filter) {
  if (filter.token_ == 0)
    filter.token_ = Registry::Instance().Add(Kind::Filter, std::make_unique<FilterHandle>(&filter));
  return filter.token_;
}

Filter::~Filter() {
  // When the caller's handle destroys the filter its slot is gone already,
  // and this finds nothing.
  if (token_) Registry::Instance().Release(token_, Kind::Filter);
}

Filter& Filter::Source() {
  Filter* f = this;
  while (f->attached_) f = f->attached_.get();
  return *f;
}

// The checks and the Attaching hook run before the move. If one throws, the caller's pointer still
// holds the filter, and QVX_FilterAttachFilter relies on that to hand it back.
void Filter::Attach(std::unique_ptr<Filter>& filter) {
  if (!filter) throw Failure{"null filter"};
  if (!TakesAttached()) throw Failure{Named(*this, " takes no attached filter")};
  if (attached_) throw Failure{Named(*this, " has an attached filter already; release it first")};
  // The walk starts at the new filter itself, so attaching a filter to itself is caught as well as
  // a longer loop. In a loop, Source would run forever and the filters would own each other.
  for (Filter* f = filter.get(); f; f = f->attached_.get())
    if (f == this) throw Failure{"attaching the filter would make its chain a loop"};
  Attaching(*filter);
  attached_ = std::move(filter);
  // New data from its start.
  window_ = {};
  // The count is not reset here: it runs on across attachments until SetCount changes it.
  position_ = 0;
}

std::unique_ptr<Filter> Filter::ReleaseAttached() { return std::move(attached_); }

// The part of the window that lies below the stream length. With a limit of 10, position 8 and a
// window of 5 bytes, 2 bytes are visible. A limit of UINT64_MAX means no limit.
std::span<const std::uint8_t> Filter::Visible() const {
  const std::uint64_t position = static_cast<std::uint64_t>(position_);
  if (limit_ == UINT64_MAX) return window_;
  const std::uint64_t left = position >= limit_ ? 0 : limit_ - position;
  return left < window_.size() ? window_.first(static_cast<std::size_t>(left)) : window_;
}

std::span<const std::uint8_t> Filter::Ready() {
  if (!IsInput()) throw Failure{Named(*this, " is an output filter: it is written, not read")};
  // New data is produced just when the window is used up, so repeated calls without Consume show
  // the same bytes. An empty result means the end of the data or of the stream length.
  if (window_.empty() && static_cast<std::uint64_t>(position_) < limit_) window_ = Produce();
  return Visible();
}

void Filter::Consume(std::size_t count) {
  if (!IsInput()) throw Failure{Named(*this, " is an output filter: data goes in through a filter writer")};
  const std::size_t ready = Visible().size();
  // Consume produces nothing itself: before a first Ready the window is empty, and any count above
  // zero is refused.
  if (count > ready)
    throw Failure{"cannot consume " + std::to_string(count) + " bytes: " + std::to_string(ready) + " are ready"};
  window_ = window_.subspan(count);
  position_ += static_cast<std::int64_t>(count);
  count_ += count;
}

std::size_t Filter::Read(std::uint8_t* out, std::size_t count) {
  if (!IsInput()) throw Failure{Named(*this, " is an output filter: it is written, not read")};
  std::size_t done = 0;
  try {
    // The tally goes by reference so that it survives an exception thrown halfway.
    ReadInto(out, count, done);
  } catch (...) {
    // The bytes read before an error are delivered; the error comes again
    // with the next read, which finds the data as it was.
    if (done > 0) return done;
    throw;
  }
  return done;
}

void Filter::ReadInto(std::uint8_t* out, std::size_t count, std::size_t& done) {
  while (done < count) {
    if (window_.empty()) {
      const std::uint64_t position = static_cast<std::uint64_t>(position_);
      if (position >= limit_) break;
      std::size_t want = count - done;
      // Clipped because direct filling bypasses Visible: with a limit of 100, position 90 and 64
      // bytes wanted, it asks for 10.
      if (limit_ != UINT64_MAX && limit_ - position < want) want = static_cast<std::size_t>(limit_ - position);
      if (FillsDirectly(want)) {
        const std::size_t got = ProduceInto(out + done, want);
        if (got == 0) break;
        done += got;
        position_ += static_cast<std::int64_t>(got);
        count_ += got;
        continue;
      }
      window_ = Produce();
      if (window_.empty()) break;
    }
    const std::span<const std::uint8_t> visible = Visible();
    // The window can hold bytes that all lie beyond the limit. Without this exit the loop would
    // take 0 bytes each time round and not end.
    if (visible.empty()) break;
    const std::size_t take = std::min(visible.size(), count - done);
    std::memcpy(out + done, visible.data(), take);
    done += take;
    window_ = window_.subspan(take);
    position_ += static_cast<std::int64_t>(take);
    count_ += take;
  }
}

void Filter::Write(const std::uint8_t* data, std::size_t count) {
  if (IsInput()) throw Failure{Named(*this, " is an input filter: it is read, not written")};
  // Tested before the pointer, so that an empty write may come with null data.
  if (count == 0) return;
  if (data == nullptr) throw Failure{"null data"};
  Accept(data, count);
  position_ += static_cast<std::int64_t>(count);
  count_ += count;
}

void Filter::Flush() {
  if (!IsInput()) PassOn(false);
}

void Filter::FlushAll() {
  if (!IsInput()) PassOn(true);
}

std::uint64_t Filter::SetCount(std::uint64_t count) {
  const std::uint64_t before = count_;
  count_ = count;
  return before;
}

void Filter::Seek(std::int64_t offset, Origin origin) {
  if (!CanSeek()) throw Failure{Named(*this, " cannot seek")};
  const std::uint64_t length = Length();
  std::int64_t base = 0;
  switch (origin) {
    case Origin::Begin:
      base = 0;
      break;
    case Origin::Current:
      base = position_;
      break;
    case Origin::End:
      base = static_cast<std::int64_t>(length);
      break;
    default:
      throw Failure{"unknown seek origin " + std::to_string(static_cast<int>(origin))};
  }
  // Wider than 64 bits because the sum can overflow: position 10 plus the largest offset does not
  // fit. A target equal to the length is allowed and stands at the end.
  const __int128 target = static_cast<__int128>(base) + offset;
  if (target < 0 || target > static_cast<__int128>(length)) {
    const bool before = target < 0;
    throw Failure{"seek to " + std::string(before ? "before the start" : "past the end") + " of the data (" +
                  std::to_string(length) + " bytes): offset " + std::to_string(offset) + " from position " +
                  std::to_string(base)};
  }
  // The window belongs to the old position, so it is dropped first. The new position is stored
  // after Reposition, so it stays unchanged if that throws. The count is not touched.
  window_ = {};
  Reposition(static_cast<std::uint64_t>(target));
  position_ = static_cast<std::int64_t>(target);
}

// The limit is measured from position 0, not from the current position. A length at or below the
// position makes the filter read as ended.
void Filter::SetStreamLength(std::uint64_t length) {
  if (!IsInput()) throw Failure{Named(*this, " is an output filter: only input filters have a stream length")};
  limit_ = length;
}

// The defaults from here on do nothing. An input filter that keeps this one reads as empty, since
// ReadInto takes an empty window for the end.
std::span<const std::uint8_t> Filter::Produce() { return {}; }

std::size_t Filter::ProduceInto(std::uint8_t*, std::size_t) { return 0; }

void Filter::Accept(const std::uint8_t*, std::size_t) {}

void Filter::PassOn(bool) {}

void Filter::Reposition(std::uint64_t) {}

void Filter::Attaching(const Filter&) {}

// ---- Whole data

std::string DataOf(Filter& filter) {
  if (const std::string* held = SinkBytes(filter)) return *held;
  if (!filter.IsInput())
    throw Failure{Named(filter, " is an output filter: its data goes on into the filter attached to it")};
  return ReadRest(filter, nullptr);
}

// Reads until a read returns 0 bytes, as a short read is not the end. Steps go 16 KiB, 32 KiB and
// so on up to 1 MiB. The tally grows with each step, so it keeps the bytes read before a later
// step throws.
std::string ReadRest(Filter& filter, std::uint64_t* counted) {
  // Read in steps that grow to 1 MiB, so that codecs fill the string
  // directly and a small stream does not pay for clearing a large buffer.
  constexpr std::size_t kLargestStep = std::size_t{1} << 20;
  std::size_t step = std::size_t{1} << 14;
  std::string bytes;
  for (;;) {
    const std::size_t at = bytes.size();
    bytes.resize(at + step);
    std::size_t got = 0;
    try {
      got = filter.Read(reinterpret_cast<std::uint8_t*>(bytes.data() + at), step);
    } catch (...) {
      bytes.resize(at);
      throw;
    }
    bytes.resize(at + got);
    if (counted) *counted += got;
    if (got == 0) break;
    step = std::min(step * 2, kLargestStep);
  }
  return bytes;
}

void RequireEncoders(const Filter& chain) {
  for (const Filter* f = &chain; f; f = f->Attached()) {
    if (f->DecodeName()) continue;
    throw Failure{"the filter chain to encode through holds " + Named(*f, ", which is no encoder") +
                  "; give encoders only, with nothing attached to the last"};
  }
}

Encoded EncodeThrough(std::unique_ptr<Filter> chain, std::unique_ptr<Filter> data) {
  if (!chain) throw Failure{"null filter"};
  RequireEncoders(*chain);
  // Taken apart and put together again over the data, so that every encoder
  // starts afresh reading from the one below it.
  std::vector<std::unique_ptr<Filter>> parts;
  for (std::unique_ptr<Filter> f = std::move(chain); f;) {
    std::unique_ptr<Filter> below = f->ReleaseAttached();
    parts.push_back(std::move(f));
    f = std::move(below);
  }
  Encoded result;
  // The parts run from the top of the chain down, so the encoder applied last is named first,
  // which is the order in which decoding has to undo them.
  for (const auto& part : parts) result.filters.emplace_back(part->DecodeName());
  std::unique_ptr<Filter> top = std::move(data);
  // Built from the bottom up: for A over B, B is attached to the data first and A then to B.
  // Attach leaves the pointer empty, and the next line refills it.
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    (*it)->Attach(top);
    top = std::move(*it);
  }
  result.bytes = DataOf(*top);
  return result;
}

// ---- Handles

QVX_Filter Give(std::unique_ptr<Filter> filter) {
  if (!filter) return nullptr;
  const std::uint64_t token = MakeToken(*filter);
  auto* slot = dynamic_cast<FilterHandle*>(Registry::Instance().Find(token, Kind::Filter));
  if (slot == nullptr) throw std::logic_error("a filter's handle is not live");
  // A filter that already had a handle, lent by HandleOf, keeps it; ownership just moves into its
  // slot.
  slot->owned = std::move(filter);
  return token::To<QVX_Filter>(token);
}

QVX_Filter HandleOf(Filter* filter) { return filter ? token::To<QVX_Filter>(MakeToken(*filter)) : nullptr; }

Filter& FilterOf(QVX_Filter handle) { return *SlotOf(handle)->filter; }

std::unique_ptr<Filter> Take(QVX_Filter handle) {
  FilterHandle* slot = SlotOf(handle);
  if (!slot->owned)
    throw Failure{std::string("the ") + slot->filter->Name() +
                  " filter belongs to another filter or to the library, not to the caller"};
  // The slot stays registered, so the handle goes on naming the filter while something else owns
  // it.
  return std::move(slot->owned);
}

bool CallerOwns(QVX_Filter handle) { return SlotOf(handle)->owned != nullptr; }

}  // namespace qvx::filters
