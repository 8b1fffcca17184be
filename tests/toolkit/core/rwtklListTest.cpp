/*
 * Exercises a linked list of untyped pointers that is driven through a cursor: inserting, removing
 * and reading all act on the current node, and the seek calls move it. An empty list has index -1
 * and no current slot; otherwise the index lies between 0 and the count less one. The list owns
 * its nodes but not the items, which the tests keep alive and count as they are destroyed. Fixed
 * scenarios come first, then a long random run compares the list with a vector and an index after
 * every step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "core/rwtklList.h"

namespace {

// Items that count their destruction, so a test sees whether the list ever deletes one.
struct Item {
  explicit Item(int v) : value(v) {}
  ~Item() { ++destroyed; }
  int value;
  static int destroyed;
};
int Item::destroyed = 0;

// Walking the list moves its cursor and leaves it on the last node, so the tests check the current
// index and value before they call this.
std::vector<int> Contents(rwtklList& list) {
  std::vector<int> out;
  for (int i = 0; i < list.GetCount(); ++i) out.push_back(static_cast<Item*>(*list.SeekTo(i))->value);
  return out;
}

// The list must not be empty: GetCurrent returns null then, and this dereferences it.
int CurrentValue(rwtklList& list) { return static_cast<Item*>(*list.GetCurrent())->value; }

TEST(rwtklList, NewListIsEmpty) {
  rwtklList list;
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetCurrentIndex(), -1);
  EXPECT_EQ(list.GetCurrent(), nullptr);
  EXPECT_EQ(list.SeekTo(0), nullptr);
  EXPECT_EQ(list.SeekTo(-1), nullptr);
  EXPECT_EQ(list.SeekTo(5), nullptr);
  // With no node to stand on, each of these calls has to leave the list as it is; the two checks
  // at the end confirm it.
  list.SeekNext();
  list.SeekPrev();
  list.SeekFirst();
  list.SeekLast();
  list.RemoveCurrent();
  list.Reverse();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetCurrentIndex(), -1);
}

TEST(rwtklList, InsertGoesAfterTheCurrentNode) {
  Item a(1), b(2), c(3), d(4);
  rwtklList list;
  list.Insert(&a);
  list.Insert(&b);
  list.Insert(&c);
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetCurrentIndex(), 2);
  EXPECT_EQ(CurrentValue(list), 3);
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 2, 3}));

  // In the middle: after the current node, which it then replaces as current.
  list.SeekTo(0);
  list.Insert(&d);
  EXPECT_EQ(list.GetCurrentIndex(), 1);
  EXPECT_EQ(CurrentValue(list), 4);
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 4, 2, 3}));
}

TEST(rwtklList, SeekToClampsAndStepsFromTheCursor) {
  Item a(1), b(2), c(3);
  rwtklList list;
  list.Insert(&a);
  list.Insert(&b);
  list.Insert(&c);
  const struct {
    // The cases run in order on one list, so each seek starts where the last one ended: -5 goes
    // from index 2 back to 0, then 7 goes forward from 0 to 2. Targets outside the list stop at
    // the nearer end.
    int target, value, index;
  } cases[] = {{-5, 1, 0}, {7, 3, 2}, {1, 2, 1}, {0, 1, 0}, {3, 3, 2}, {2, 3, 2}, {-1, 1, 0}};
  for (const auto& cs : cases) {
    void** slot = list.SeekTo(cs.target);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(static_cast<Item*>(*slot)->value, cs.value) << cs.target;
    EXPECT_EQ(list.GetCurrentIndex(), cs.index) << cs.target;
  }
  // The slot replaces the item in place.
  Item z(9);
  *list.SeekTo(1) = &z;
  EXPECT_EQ(Contents(list), (std::vector<int>{1, 9, 3}));
}

TEST(rwtklList, RemoveCurrentMovesToNextOrPrevious) {
  Item a(1), b(2), c(3);
  rwtklList list;
  list.Insert(&a);
  list.Insert(&b);
  list.Insert(&c);
  list.SeekTo(1);
  list.RemoveCurrent();  // the next node takes its place
  EXPECT_EQ(list.GetCurrentIndex(), 1);
  EXPECT_EQ(CurrentValue(list), 3);
  list.RemoveCurrent();  // the last node: the previous one becomes current
  EXPECT_EQ(list.GetCurrentIndex(), 0);
  EXPECT_EQ(CurrentValue(list), 1);
  list.RemoveCurrent();  // the only node
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetCurrentIndex(), -1);
  EXPECT_EQ(list.GetCurrent(), nullptr);
  // The list is usable again.
  list.Insert(&b);
  EXPECT_EQ(list.GetCurrentIndex(), 0);
  EXPECT_EQ(Contents(list), (std::vector<int>{2}));
}

TEST(rwtklList, InsertBeforeTakesTheCurrentPosition) {
  Item a(1), b(2), c(3), d(4), e(5);
  rwtklList list;
  list.Insert(&a);
  list.Insert(&b);
  list.Insert(&c);
  list.SeekFirst();
  list.InsertBefore(&d);
  EXPECT_EQ(list.GetCurrentIndex(), 0);
  EXPECT_EQ(CurrentValue(list), 4);
  EXPECT_EQ(list.GetCount(), 4);
  EXPECT_EQ(Contents(list), (std::vector<int>{4, 1, 2, 3}));
  list.SeekTo(3);
  // The current item 3 stood at index 3; the new item takes that index and becomes current, and 3
  // moves on to index 4.
  list.InsertBefore(&e);
  EXPECT_EQ(list.GetCurrentIndex(), 3);
  EXPECT_EQ(Contents(list), (std::vector<int>{4, 1, 2, 5, 3}));

  // On an empty list it makes a one-node list that keeps the invariants.
  rwtklList empty;
  empty.InsertBefore(&a);
  EXPECT_EQ(empty.GetCount(), 1);
  EXPECT_EQ(empty.GetCurrentIndex(), 0);
  empty.Insert(&b);
  EXPECT_EQ(Contents(empty), (std::vector<int>{1, 2}));
}

TEST(rwtklList, ReverseAndRemoveAll) {
  Item a(1), b(2), c(3), d(4);
  rwtklList list;
  list.Insert(&a);
  list.Reverse();
  EXPECT_EQ(list.GetCurrentIndex(), 0);
  EXPECT_EQ(Contents(list), (std::vector<int>{1}));
  list.Insert(&b);
  list.Insert(&c);
  list.Insert(&d);
  // Index 2 tells two behaviours apart: a cursor that stayed with its node would end at index 1,
  // whereas Reverse puts it on the new first node. From the last node both would give 0.
  list.SeekTo(2);
  list.Reverse();
  EXPECT_EQ(list.GetCurrentIndex(), 0);
  EXPECT_EQ(CurrentValue(list), 4);
  EXPECT_EQ(Contents(list), (std::vector<int>{4, 3, 2, 1}));
  // Links stay consistent both ways after the swap.
  list.SeekLast();
  EXPECT_EQ(list.GetCurrentIndex(), 3);
  EXPECT_EQ(CurrentValue(list), 1);
  list.SeekPrev();
  EXPECT_EQ(CurrentValue(list), 2);

  list.SeekTo(2);
  list.RemoveAll();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.GetCurrentIndex(), -1);
  EXPECT_EQ(list.GetCurrent(), nullptr);
}

TEST(rwtklList, NeverDeletesItsItems) {
  // The counter is shared by all tests in the program, and items destroyed in earlier ones have
  // raised it.
  Item::destroyed = 0;
  std::vector<Item*> items;
  for (int i = 0; i < 5; ++i) items.push_back(new Item(i));
  {
    rwtklList list;
    for (Item* it : items) list.Insert(it);
    list.SeekTo(2);
    list.RemoveCurrent();
    list.RemoveAll();
    for (Item* it : items) list.Insert(it);
    // The list is destroyed right after this, so its destructor also has to cope with nodes that
    // are already freed, although the count still says 5.
    list.FreeNodes();
    EXPECT_EQ(list.GetCount(), 5);  // freeing the nodes leaves the count alone
  }
  {
    rwtklList list;
    for (Item* it : items) list.Insert(it);
  }  // the destructor frees nodes only
  EXPECT_EQ(Item::destroyed, 0);
  for (Item* it : items) delete it;
  EXPECT_EQ(Item::destroyed, 5);
}

TEST(rwtklList, QueueUseIsFirstInFirstOut) {
  Item items[6] = {Item(0), Item(1), Item(2), Item(3), Item(4), Item(5)};
  rwtklList* queue = new rwtklList();
  std::vector<int> popped;
  // Insert goes after the cursor and pop leaves the cursor on the head, so without the seek a new
  // item would land second whenever several are waiting.
  auto push = [&](Item* it) {
    queue->SeekLast();
    queue->Insert(it);
  };
  // The value is read before the removal, because RemoveCurrent moves the cursor to another node.
  // The queue must not be empty.
  auto pop = [&]() {
    queue->SeekFirst();
    popped.push_back(CurrentValue(*queue));
    queue->RemoveCurrent();
  };
  push(&items[0]);
  push(&items[1]);
  pop();
  push(&items[2]);
  push(&items[3]);
  pop();
  pop();
  push(&items[4]);
  while (queue->GetCount() > 0) pop();
  EXPECT_EQ(popped, (std::vector<int>{0, 1, 2, 3, 4}));
  queue->FreeNodes();
  delete queue;
}

// Random operation sequences against a vector-and-index model of the same list.
TEST(rwtklList, MatchesAModelUnderRandomOperations) {
  // The fixed seed repeats the same sequence on every run, so a failing step number can be
  // reproduced.
  std::mt19937 rng(41);
  // The list keeps addresses into this vector, so it is filled completely before the first insert
  // and does not grow later. A step takes one item at most, so 3000 steps cannot use up 4000.
  std::vector<Item> pool;
  pool.reserve(4000);
  for (int i = 0; i < 4000; ++i) pool.emplace_back(i);
  int next = 0;
  rwtklList list;
  std::vector<int> model;
  int cursor = -1;
  for (int step = 0; step < 3000; ++step) {
    // Inserting has two of the nine numbers and removing one, while reversing and clearing are
    // thinned out further below, so the list gets time to grow.
    const int op = static_cast<int>(rng() % 9);
    const int n = static_cast<int>(model.size());
    switch (op) {
      case 0:
      case 1: {
        Item* it = &pool[next++];
        list.Insert(it);
        // On an empty model the cursor is -1, which makes this an insert at the start.
        model.insert(model.begin() + (cursor + 1), it->value);
        ++cursor;
        break;
      }
      case 2:
        // Skipped when empty, since the model would then insert in front of its own beginning. The
        // cursor stays put because the new item takes its position.
        if (n > 0) {
          Item* it = &pool[next++];
          list.InsertBefore(it);
          model.insert(model.begin() + cursor, it->value);
        }
        break;
      case 3:
        list.SeekNext();
        if (cursor + 1 < n) ++cursor;
        break;
      case 4:
        list.SeekPrev();
        if (cursor > 0) --cursor;
        break;
      case 5: {
        // Yields -2 to n + 1, two positions beyond either end, so clamping is exercised too: with
        // n = 3 the targets run from -2 to 4.
        const int target = static_cast<int>(rng() % (n + 4)) - 2;
        list.SeekTo(target);
        if (n > 0) cursor = target < 0 ? 0 : (target >= n ? n - 1 : target);
        break;
      }
      case 6:
        if (n > 0) {
          list.RemoveCurrent();
          model.erase(model.begin() + cursor);
          // Removing the last item moves the cursor to the one before it, and removing the only
          // item brings it to -1, the mark of an empty list.
          if (cursor >= static_cast<int>(model.size())) --cursor;
        }
        break;
      case 7:
        if (rng() % 8 == 0) {
          list.Reverse();
          std::reverse(model.begin(), model.end());
          cursor = model.empty() ? -1 : 0;
        }
        break;
      default:
        // Clearing happens in about one step out of 360, as 1/9 times 1/40.
        if (rng() % 40 == 0) {
          list.RemoveAll();
          model.clear();
          cursor = -1;
        }
        break;
    }
    ASSERT_EQ(list.GetCount(), static_cast<int>(model.size())) << "step " << step;
    ASSERT_EQ(list.GetCurrentIndex(), cursor) << "step " << step << " op " << op;
    if (!model.empty()) {
      ASSERT_EQ(CurrentValue(list), model[cursor]) << "step " << step;
    }
    if (next >= 3990) break;
  }
  // The whole contents are compared only once, after the loop, because Contents moves the list's
  // cursor and would put it out of step with the model.
  EXPECT_EQ(Contents(list), model);
}

}  // namespace
