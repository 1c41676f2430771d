#pragma once
// The files of the data folder that documents read besides their own: the
// shape and legend libraries and their user numbers, the raw-stock file
// ("KUCUN.xml"), the common-shape categories, the user's default summary
// rules and the Excel export templates. A damaged one leaves bars without
// their shape, summaries and cutting lists without the stock lengths and
// prices, new sheets without the user's rules, and nothing else would say
// why.

// Tells the user about each file that cannot be used, with what is wrong:
// one that cannot be read, something else in its place, an empty one, and
// a missing one the program cannot do without (the system libraries and
// the export templates; the bars would otherwise be computed as if it were
// there). Once for each state of the file (a file changed since is checked
// again). UI thread only.
void reportDamagedSharedFiles();
