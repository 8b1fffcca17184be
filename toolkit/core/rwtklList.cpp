/*
 * Keeps a doubly linked chain that is reachable only through the current node, so the count and
 * the index must move in step with each link change. Insertions and removals splice around that
 * node, while the seeks step along the links and adjust the index as they go. Clearing, reversing
 * and freeing rewind to the front first, because they then walk the chain forwards.
 */
#include "core/rwtklList.h"

rwtklList::rwtklList() : m_current(nullptr), m_count(0), m_currentIndex(-1) {}

rwtklList::~rwtklList() { FreeNodes(); }

void rwtklList::Insert(void* item) {
  rwtklListNode* node = new rwtklListNode(item);
  // On an empty list the node keeps the null links from its constructor, and the index goes from
  // -1 to 0.
  if (m_current) {
    rwtklListNode* next = m_current->GetNext();
    node->SetPrev(m_current);
    node->SetNext(next);
    if (next) next->SetPrev(node);
    m_current->SetNext(node);
  }
  m_current = node;
  ++m_count;
  ++m_currentIndex;
}

void rwtklList::InsertBefore(void* item) {
  rwtklListNode* node = new rwtklListNode(item);
  if (!m_current) {
    // No caller inserts before on an empty list; make it the one node at index 0.
    m_current = node;
    m_count = 1;
    m_currentIndex = 0;
    return;
  }
  rwtklListNode* prev = m_current->GetPrev();
  node->SetNext(m_current);
  node->SetPrev(prev);
  if (prev) prev->SetNext(node);
  m_current->SetPrev(node);
  m_current = node;
  ++m_count;
}

void rwtklList::SeekNext() {
  if (m_current && m_current->GetNext()) {
    m_current = m_current->GetNext();
    ++m_currentIndex;
  }
}

void rwtklList::SeekPrev() {
  if (m_current && m_current->GetPrev()) {
    m_current = m_current->GetPrev();
    --m_currentIndex;
  }
}

void rwtklList::SeekFirst() {
  while (m_current && m_current->GetPrev()) SeekPrev();
}

void rwtklList::SeekLast() {
  while (m_current && m_current->GetNext()) SeekNext();
}

void** rwtklList::SeekTo(int index) {
  // With five nodes and the cursor at 3, index 1 takes two steps back, index 9 stops at node 4 and
  // index -2 at node 0.
  if (index < m_currentIndex) {
    if (index < 0) {
      SeekFirst();
    } else {
      for (int steps = m_currentIndex - index; steps > 0; --steps) SeekPrev();
    }
  } else {
    if (index < m_count) {
      for (int steps = index - m_currentIndex; steps > 0; --steps) SeekNext();
    } else {
      SeekLast();
    }
  }
  return GetCurrent();
}

void** rwtklList::GetCurrent() { return m_current ? m_current->GetItemSlot() : nullptr; }

void rwtklList::RemoveCurrent() {
  if (!m_current) return;
  rwtklListNode* node = m_current;
  rwtklListNode* prev = node->GetPrev();
  rwtklListNode* next = node->GetNext();
  if (prev) prev->SetNext(next);
  if (next) next->SetPrev(prev);
  if (next) {
    m_current = next;
  } else {
    m_current = prev;
    // Removing the only node leaves a null cursor and takes the index from 0 to -1, the empty
    // state from which Insert counts up.
    --m_currentIndex;
  }
  --m_count;
  node->SetNext(nullptr);
  node->SetPrev(nullptr);
  delete node;
}

void rwtklList::RemoveAll() {
  SeekFirst();
  while (m_count > 0 && m_current) RemoveCurrent();
  // Whatever the counters held, an empty chain is an empty list.
  m_current = nullptr;
  m_count = 0;
  m_currentIndex = -1;
}

void rwtklList::Reverse() {
  if (!m_current) return;
  SeekFirst();
  // The next node is read before the links are swapped, since afterwards GetNext leads back to the
  // nodes already done.
  for (rwtklListNode* node = m_current; node;) {
    rwtklListNode* next = node->GetNext();
    node->SetNext(node->GetPrev());
    node->SetPrev(next);
    node = next;
  }
  // The old first node is now the last one, and still current.
  m_currentIndex = m_count - 1;
  SeekFirst();
}

void rwtklList::FreeNodes() {
  SeekFirst();
  rwtklListNode* node = m_current;
  while (node) {
    rwtklListNode* next = node->GetNext();
    node->SetNext(nullptr);
    node->SetPrev(nullptr);
    delete node;
    node = next;
  }
  m_current = nullptr;
}
