// rwmshBlockArray: a growable array of element pointers kept in fixed-size blocks.
//
// Element n lies in block n / block size at slot n % block size. Blocks never move, so a slot's
// address stays valid while the array grows; only the small table of block pointers is ever
// reallocated. The array does not own the elements it points to (the mesh does). Not
// thread-safe; one refinement run uses it on one thread.
#pragma once

#include <vector>

template <class T>
class rwmshBlockArray {
 public:
  // A block size below 8 is raised to 8. The blocks for `capacity` entries (at least one) are
  // allocated at once, every slot null.
  rwmshBlockArray(int capacity, int blockSize) {
    m_blockSize = blockSize < 8 ? 8 : blockSize;
    m_shift = -1;
    for (int s = 0; s < 31; ++s) {
      if ((1 << s) == m_blockSize) m_shift = s;
    }
    const int blocks = m_blockSize < capacity ? capacity / m_blockSize : 1;
    m_blocks.reserve(blocks);
    for (int b = 0; b < blocks; ++b) m_blocks.push_back(new T*[m_blockSize]());
  }
  ~rwmshBlockArray() {
    for (T** block : m_blocks) delete[] block;
  }
  rwmshBlockArray(const rwmshBlockArray&) = delete;
  rwmshBlockArray& operator=(const rwmshBlockArray&) = delete;

  // Stores the pointer in the next free slot; a full last block gets a new block after it.
  void Append(T* element) {
    m_blocks[m_fillBlock][m_fillCount] = element;
    if (++m_fillCount == m_blockSize) {
      if (m_fillBlock + 1 == static_cast<int>(m_blocks.size())) m_blocks.push_back(new T*[m_blockSize]());
      ++m_fillBlock;
      m_fillCount = 0;
    }
  }

  int Count() const { return m_blockSize * m_fillBlock + m_fillCount; }

  // Element n, 0 <= n < Count().
  T* At(int n) const {
    if (m_shift >= 0) return m_blocks[n >> m_shift][n & (m_blockSize - 1)];
    return m_blocks[n / m_blockSize][n % m_blockSize];
  }

  int BlockSize() const { return m_blockSize; }
  int BlockCount() const { return static_cast<int>(m_blocks.size()); }
  // The slots of block b (BlockSize() of them).
  T* const* Block(int b) const { return m_blocks[b]; }

 private:
  int m_blockSize;
  int m_shift;  // log2 of the block size when it is a power of two, else -1
  std::vector<T**> m_blocks;
  int m_fillBlock = 0;  // index of the block being filled
  int m_fillCount = 0;  // entries in that block
};
