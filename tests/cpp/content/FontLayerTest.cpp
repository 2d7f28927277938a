#include <gtest/gtest.h>
TEST(FontLayer, PlaceholderBuilds) { SUCCEED(); }
