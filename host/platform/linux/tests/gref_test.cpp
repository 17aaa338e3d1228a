/*
 * Checks GRef's reference counting on real GObjects, using a weak pointer that GLib sets to null
 * when the object dies.
 */
#include <gtest/gtest.h>

#include <utility>

#include "core/gref.h"

namespace qs {
namespace {

// Watches whether an object still lives.
struct Watched {
  GObject* object = G_OBJECT(g_object_new(G_TYPE_OBJECT, nullptr));
  gpointer alive = object;
  Watched() { g_object_add_weak_pointer(object, &alive); }
  ~Watched() {
    // Only a living object still has the weak pointer registered; it must go before `alive` does.
    if (alive != nullptr) g_object_remove_weak_pointer(object, &alive);
  }
};

TEST(GRefTest, DropsItsReferenceOnceWhereverItMoved) {
  Watched watched;
  {
    // Takes over the reference from g_object_new, so the object dies with the last holder in this
    // block.
    GRef<GObject> first(watched.object);
    GRef<GObject> second(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(second.get(), watched.object);
    GRef<GObject> third;
    third = std::move(second);
    EXPECT_NE(watched.alive, nullptr);
  }
  EXPECT_EQ(watched.alive, nullptr);
}

TEST(GRefTest, SharingTakesAReferenceOfItsOwnAndResetDropsTheOldOne) {
  Watched kept;
  Watched replaced;
  {
    GRef<GObject> shared = GRef<GObject>::share(kept.object);
    GRef<GObject> other(replaced.object);
    other.reset();
    EXPECT_EQ(replaced.alive, nullptr);
  }
  ASSERT_NE(kept.alive, nullptr);  // the caller's own reference remains
  // Drops the creation reference, which share() left with the caller.
  g_object_unref(kept.object);
  EXPECT_EQ(kept.alive, nullptr);
  EXPECT_FALSE(GRef<GObject>::share(nullptr));
}

}  // namespace
}  // namespace qs
