/*
 * Hands the arguments to run_app with default extras, never returning.
 */
#include "app/app.h"

int main(int argc, char** argv) { qs::run_app(argc, argv); }
