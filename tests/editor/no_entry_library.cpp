// A library that is no add-in server: it lacks every entry point.
extern "C" int zwNothingToServe() { return 0; }
