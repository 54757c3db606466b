#include "worker_pool.h"
#include <algorithm>
#include <system_error>

void WorkerPool::drain() {
  for (int t; (t = m_next.fetch_add(1, std::memory_order_relaxed)) < m_tasks;)
    m_fn(m_ctx, t);
}

void WorkerPool::loop(int index, uint64_t seen) {
  std::unique_lock<std::mutex> lock(m_lock);
  for (;;) {
    m_start.wait(lock, [&] { return m_generation != seen; });
    seen = m_generation;
    if (index >= m_active)
      continue;
    lock.unlock();
    drain();
    lock.lock();
    if (--m_busy == 0)
      m_done.notify_one();
  }
}

void WorkerPool::run(int workers, int tasks, task_fn fn, void *ctx) {
  workers = std::min(std::min(workers, max_workers), tasks);
  if (workers <= 1) {
    for (int t = 0; t < tasks; t++)
      fn(ctx, t);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(m_lock);
    try {
      for (; m_started < workers - 1; m_started++)
        std::thread([this, index = m_started, seen = m_generation] { loop(index, seen); })
            .detach();
    } catch (const std::system_error &) {
      // No more threads to be had: the frame is shared among those there are.
      workers = m_started + 1;
    }
    m_fn = fn;
    m_ctx = ctx;
    m_tasks = tasks;
    m_next.store(0, std::memory_order_relaxed);
    m_active = m_busy = workers - 1;
    m_generation++;
  }
  m_start.notify_all();
  drain();
  std::unique_lock<std::mutex> lock(m_lock);
  m_done.wait(lock, [&] { return m_busy == 0; });
}
