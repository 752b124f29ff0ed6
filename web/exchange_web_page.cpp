#include "web/exchange_web_page.h"

#include "platform/curl_transfer_cancel.h"
#include "platform/event_pump.h"
#include "web/perform_web_exchange.h"
#include "web/worker_reaper.h"

#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

namespace tieba {
namespace {

using Clock = platform::EventPump::Clock;

// What the call and its worker share. The exchange belongs to the worker until `ended` is set;
// the pump is woken once then, unless the call has stopped waiting.
struct WorkerCall {
    WorkerCall(WebRequest asked, platform::EventPump& eventPump, Clock::time_point deadline)
        : request(std::move(asked)), cancel(deadline), pump(&eventPump) {}

    const WebRequest request;
    WebExchange exchange;
    platform::TransferCancel cancel;

    void finish() {
        std::lock_guard lock(mutex);
        ended = true;
        if (pump != nullptr) {
            pump->wake();
        }
    }

    bool hasEnded() {
        std::lock_guard lock(mutex);
        return ended;
    }

    // After this the worker never touches the pump, which may be gone by the time it ends.
    void abandon() {
        {
            std::lock_guard lock(mutex);
            pump = nullptr;
        }
        cancel.cancel();
    }

private:
    std::mutex mutex;
    platform::EventPump* pump;
    bool ended = false;
};

WebExchange withOutcome(ExchangeOutcome outcome, std::string error = {}) {
    WebExchange exchange;
    exchange.outcome = outcome;
    exchange.error = std::move(error);
    if (outcome == ExchangeOutcome::Failed) {
        exchange.failure = platform::TransferFailure::Other;
    }
    return exchange;
}

} // namespace

WebExchange exchangeWebPage(WebRequest request) {
    platform::EventPump& pump = platform::currentEventPump();
    joinEndedWorkers();
    if (request.stop.stop_requested()) {
        return withOutcome(ExchangeOutcome::Cancelled);
    }
    const Clock::time_point deadline = Clock::now() + request.timeout;
    const std::stop_token stop = request.stop;
    std::shared_ptr<WorkerCall> call;
    try {
        call = std::make_shared<WorkerCall>(std::move(request), pump, deadline);
    } catch (const std::bad_alloc&) {
        return withOutcome(ExchangeOutcome::Failed, "out of memory");
    }

    std::thread worker;
    try {
        worker = std::thread([call] {
            call->exchange = performWebExchange(call->request, call->cancel);
            call->finish();
        });
    } catch (const std::system_error& error) {
        return withOutcome(ExchangeOutcome::Failed,
                           std::string("cannot start a worker thread: ") + error.what());
    }
    // A stop request wakes the wait; the loop below sees it.
    const std::stop_callback wakeOnStop(stop, [&pump] { pump.wake(); });

    // Every wait gets only what is left until the deadline. A wake meant for a nested call's
    // worker may end this wait, and this worker's wake may be taken by a nested wait: each pass
    // therefore checks this call's own flag before it waits again.
    ExchangeOutcome leftBehind = ExchangeOutcome::Answered;
    for (;;) {
        if (!call->hasEnded() && !stop.stop_requested()) {
            pump.waitForEvents(deadline);
        }
        if (stop.stop_requested()) {
            leftBehind = ExchangeOutcome::Cancelled; // the window is closing: no more events
            break;
        }
        const bool pastDeadline = Clock::now() >= deadline;
        const bool ended = call->hasEnded();
        pump.dispatchPending();
        if (stop.stop_requested()) {
            leftBehind = ExchangeOutcome::Cancelled;
            break;
        }
        if (pastDeadline) {
            leftBehind = ExchangeOutcome::TimedOut;
            break;
        }
        if (ended) {
            break;
        }
    }

    if (leftBehind != ExchangeOutcome::Answered) {
        call->abandon();
        handOverWorker(std::move(worker), [call] { return call->hasEnded(); });
        return withOutcome(leftBehind);
    }
    // The worker is past its last touch of the exchange; joining it here could wait for it to
    // be scheduled once more just to exit, so it is joined later.
    handOverWorker(std::move(worker), [] { return true; });
    return std::move(call->exchange);
}

} // namespace tieba
