#include "app/app.h"

int main(int argc, char** argv) { return qs::run_app(argc, argv); }
