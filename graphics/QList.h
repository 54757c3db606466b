// A small doubly linked list: count, first node, last node.
#pragma once

// Owns its nodes: append allocates them, remove and clear delete them. Copying is disabled because
// two lists would then delete the same nodes. A node keeps its address until it is removed.
template <typename T> class QList {
public:
  struct Node {
    T value;
    Node *next, *prev;
  };

  QList() = default;
  QList(const QList &) = delete;
  QList &operator=(const QList &) = delete;
  ~QList() { clear(); }

  int count() const { return m_count; }
  bool isEmpty() const { return m_count == 0; }
  Node *first() const { return m_first; }
  Node *last() const { return m_last; }

  void append(const T &v) {
    Node *n = new Node{v, nullptr, m_last};
    if (m_last)
      m_last->next = n;
    else
      m_first = n;
    m_last = n;
    m_count++;
  }

  // Node number i counted from the first, or null.
  Node *at(int i) const {
    Node *n = m_first;
    while (n && i-- > 0)
      n = n->next;
    return n;
  }

  // n must be a non-null node of this list. It is deleted here, so a caller walking the list has
  // to read n->next first.
  void remove(Node *n) {
    if (n->prev)
      n->prev->next = n->next;
    else
      m_first = n->next;
    if (n->next)
      n->next->prev = n->prev;
    else
      m_last = n->prev;
    delete n;
    m_count--;
  }

  void removeAt(int i) {
    if (Node *n = at(i))
      remove(n);
  }

  void clear() {
    while (m_first)
      remove(m_first);
  }

private:
  int m_count = 0;
  Node *m_first = nullptr, *m_last = nullptr;
};
