// Where the optimiser reports while it runs. The run calls these on the
// thread that runs it; the window's implementation (the progress panel) also
// processes pending user-interface events in each call, which is how the
// planner reaches the abort button during a run. Tests and benchmarks record
// or time the calls instead.
#pragma once

class OptProgressSink {
public:
    virtual ~OptProgressSink() = default;
    // After every week: percent of the year done (week x 100 / 52).
    virtual void setOptProgress(double percent) = 0;
    // After every iteration of a week: its number (from 1 within the week),
    // the placed count of the slot just built, and its gap hours.
    virtual void addOptProgressLine(int iteration, int placed, int groupGapHours, int tutorGapHours) = 0;
    // During long stretches without a progress line (the extra greedy rounds
    // at the end of the first week): only lets pending events through.
    virtual void keepAlive() {}
};
