# Called by the entry points ./run and ./test, which install the build packages first.
FIRMA ?= firma
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)

RELEASE_DIR := build
TEST_DIR    := build-test

.PHONY: run test bench deps release clean

deps:
	@scripts/install-deps.sh

# Quiet unless it fails: the log would stay on the screen around the program.
release: deps
	@mkdir -p $(RELEASE_DIR)
	@{ cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release && \
	   cmake --build $(RELEASE_DIR) -j $(JOBS); } >$(RELEASE_DIR)/build.log 2>&1 || \
	 { cat $(RELEASE_DIR)/build.log; echo "build failed; log in $(RELEASE_DIR)/build.log" >&2; exit 1; }

run: release
	@scripts/prepare-firma.sh "$(FIRMA)" "$(RELEASE_DIR)/delivered"
	@cd "$(FIRMA)" && exec "$(abspath $(RELEASE_DIR))/src/shell/auftrag" $(ARGS)

test: deps
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DAUFTRAG_SANITIZE=ON -DAUFTRAG_TESTS=ON >/dev/null
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DAUFTRAG_BENCH=ON >/dev/null
	cmake --build $(RELEASE_DIR) -j $(JOBS)
	@echo "benchmarks in $(RELEASE_DIR)/bench/"

clean:
	rm -rf $(RELEASE_DIR) $(TEST_DIR)
