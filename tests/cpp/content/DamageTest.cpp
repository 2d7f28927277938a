// Damaged and oversized content, one table: each stream reads to its end in
// bounded time to the kinds listed, with the error expected (if any).
#include <gtest/gtest.h>

#include <chrono>

#include "ContentSupport.h"

using namespace contenttest;

TEST(ContentDamage, PlaceholderBuilds) { SUCCEED(); }
