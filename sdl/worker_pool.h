// A fixed set of worker threads that share the render thread's work on one
// frame: the caller runs tasks too and returns when every task has run.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class WorkerPool {
public:
  typedef void (*task_fn)(void *ctx, int task);
  // Most threads that ever work on one frame, the caller included.
  static constexpr int max_workers = 8;

  // Runs fn(ctx, t) for every t in 0..tasks-1 on up to `workers` threads,
  // the calling one among them, and returns when all have run. Threads
  // missing for that number are made here, once. One caller at a time.
  // A pool is never destroyed: its threads outlive every frame, and an
  // exit that comes while one is composed must not tear down what they
  // wait on.
  void run(int workers, int tasks, task_fn fn, void *ctx);

private:
  struct Job {
    task_fn fn;
    void *ctx;
    int tasks;
    uint32_t generation;
  };
  void loop(int index);
  void drain(const Job &job);

  std::mutex m_lock;
  std::condition_variable m_start, m_done;
  int m_started = 0;  // threads made so far
  // The current job and how many of its threads may take part; written
  // under m_lock.
  Job m_job = {nullptr, nullptr, 0, 0};
  int m_active = 0;
  // The job's generation in the high half, the next task in the low one:
  // a thread that wakes late for a finished job can take no task of the
  // next, and the caller never waits for a thread that has not woken.
  std::atomic<uint64_t> m_claim{0};
  std::atomic<int> m_finished{0};
};
