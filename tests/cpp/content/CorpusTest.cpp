#include <gtest/gtest.h>
TEST(ContentCorpus, PlaceholderBuilds) { SUCCEED(); }
