#pragma once

// Not for the product, which shows one failing assertion a process: tests play the lives of several in one.

/// Lets the next failing assertion be shown, as the first of a process is.
void ForgetReportedAssertion();
