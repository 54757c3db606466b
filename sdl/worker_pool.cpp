/*
 * Shares out a job's tasks between the calling thread and detached helpers. run() publishes the
 * job under m_lock and wakes the helpers, then claims tasks through drain() just as they do.
 * Whoever finishes the last task wakes run().
 */
#include "worker_pool.h"
#include <algorithm>
#include <system_error>
#include <thread>

void WorkerPool::drain(const Job &job) {
  const uint64_t gen = (uint64_t)job.generation << 32;
  uint64_t claim = m_claim.load();
  for (;;) {
    // Task 5 of generation 3 is claimed as 0x0000000300000005.
    if ((claim & ~0xFFFFFFFFull) != gen || (int64_t)(claim & 0xFFFFFFFFu) >= job.tasks)
      return;
    // A failed exchange reloads claim, so generation and task number must be checked again.
    if (!m_claim.compare_exchange_weak(claim, claim + 1))
      continue;
    job.fn(job.ctx, (int)(claim & 0xFFFFFFFFu));
    if (m_finished.fetch_add(1) + 1 == job.tasks) {
      // Without the lock, this wake-up could fall between run()'s test of m_finished and its
      // sleep, and be lost.
      std::lock_guard<std::mutex> lock(m_lock);
      m_done.notify_one();
    }
    claim = m_claim.load();
  }
}

void WorkerPool::loop(int index) {
  uint32_t seen = 0;
  std::unique_lock<std::mutex> lock(m_lock);
  for (;;) {
    m_start.wait(lock, [&] { return m_job.generation != seen; });
    seen = m_job.generation;
    // Helpers beyond the number wanted just note the generation and sleep again.
    if (index >= m_active)
      continue;
    Job job = m_job;
    lock.unlock();
    drain(job);
    lock.lock();
  }
}

void WorkerPool::run(int workers, int tasks, task_fn fn, void *ctx) {
  workers = std::min(std::min(workers, max_workers), tasks);
  if (workers <= 1) {
    for (int t = 0; t < tasks; t++)
      fn(ctx, t);
    return;
  }
  Job job;
  {
    std::lock_guard<std::mutex> lock(m_lock);
    try {
      for (; m_started < workers - 1; m_started++)
        std::thread([this, index = m_started] { loop(index); }).detach();
    } catch (const std::system_error &) {
      // No more threads to be had: the frame is shared among those there are.
      workers = m_started + 1;
    }
    // Generation 0 is that of no job.
    uint32_t gen = m_job.generation + 1 ? m_job.generation + 1 : 1;
    m_job = Job{fn, ctx, tasks, gen};
    m_active = workers - 1;
    m_finished = 0;
    m_claim = (uint64_t)gen << 32;
    job = m_job;
  }
  m_start.notify_all();
  drain(job);
  std::unique_lock<std::mutex> lock(m_lock);
  m_done.wait(lock, [&] { return m_finished.load() == tasks; });
}
