// The game's entry point: everything it does is in the app layer.
int main() { return 0; }
