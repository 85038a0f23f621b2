// Placeholder entry until the runner lands in this commit series.
int main() { return 0; }
