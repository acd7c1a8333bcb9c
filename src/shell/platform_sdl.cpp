// SDL backend: being written
