// headless backend: being written
