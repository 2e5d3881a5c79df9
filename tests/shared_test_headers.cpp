// Compiles the headers the tests of a folder share; runs nothing.
int main() { return 0; }
