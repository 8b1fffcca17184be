// rwtklList: doubly linked list of untyped item pointers with a built-in cursor.
//
// The list remembers a current node and its position; almost every operation works at or moves
// the cursor. Positioned access walks node by node from the current node, so reading by
// increasing index costs one step per call. The list never owns its items: removing or freeing
// nodes leaves the items alone. Used as a FIFO queue (SeekLast + Insert to push, SeekFirst +
// RemoveCurrent to pop). Not thread-safe.
#pragma once

class rwtklListNode {
 public:
  explicit rwtklListNode(void* item) : m_item(item), m_next(nullptr), m_prev(nullptr) {}

  void SetNext(rwtklListNode* next) { m_next = next; }
  void SetPrev(rwtklListNode* prev) { m_prev = prev; }
  rwtklListNode* GetNext() const { return m_next; }
  rwtklListNode* GetPrev() const { return m_prev; }
  // The item slot: the address through which the item is read or replaced.
  void** GetItemSlot() { return &m_item; }
  void* GetItem() const { return m_item; }

 private:
  void* m_item;
  rwtklListNode* m_next;
  rwtklListNode* m_prev;
};

class rwtklList {
 public:
  rwtklList();
  // Frees the nodes (FreeNodes), never the items.
  ~rwtklList();
  rwtklList(const rwtklList&) = delete;
  rwtklList& operator=(const rwtklList&) = delete;

  // New node after the current one (at the front of an empty list); it becomes current.
  void Insert(void* item);
  // New node before the current one; it becomes current and takes the old node's index.
  void InsertBefore(void* item);
  void SeekNext();
  void SeekPrev();
  void SeekFirst();
  void SeekLast();
  // Moves the cursor by single steps towards the index (clamped to the ends) and returns the
  // current item slot; null for an empty list.
  void** SeekTo(int index);
  // The current item slot; null for an empty list.
  void** GetCurrent();
  int GetCount() const { return m_count; }
  int GetCurrentIndex() const { return m_currentIndex; }
  // Unlinks and frees the current node (not its item). The next node becomes current with the
  // same index; at the end of the list the previous one, with the index one lower.
  void RemoveCurrent();
  // Empties the list: count 0, index -1.
  void RemoveAll();
  // Reverses the order of the nodes; the cursor ends on the (new) first node, index 0.
  void Reverse();
  // Frees every node, leaving count and index as they were: only for a list being destroyed.
  void FreeNodes();

 private:
  rwtklListNode* m_current;
  int m_count;
  int m_currentIndex;
};
