# The two commands a newcomer types: `make run` and `make test`.
PRESET := $(if $(CI),ci,default)
# CI builds with warnings as errors in a folder of its own, so `build/` keeps the everyday settings.
BUILD_DIR := $(if $(CI),build-ci,build)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
RUN_DIR := run

.PHONY: all deps configure build test test-kill test-asan run run-ovrix install bench fuzz clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@QT_QPA_PLATFORM=offscreen ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) -LE kill

# Writers killed with SIGKILL at random moments, the old or the new file left each time (half a minute).
test-kill: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -L kill

# The whole suite again, built for AddressSanitizer and UndefinedBehaviorSanitizer.
ASAN_DIR := build-asan
test-asan: deps
	@cmake --preset asan $(if $(CI),-DQCM_WERROR=ON) >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	@QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	  ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS) -LE kill

# The player starts in run/, a working folder holding the sample questionnaires;
# results of its runs land there too ("bilan.qcm" beside each questionnaire).
# A start menu listing the samples is written there once, so the list shows at once.
run: build
	@mkdir -p $(RUN_DIR) && cp -n data/samples/* $(RUN_DIR)/ 2>/dev/null || true
	@test -e $(RUN_DIR)/Velto.ini || { \
	  printf '[ Menu de d\351marrage de Testivo]\r\nVALIDITE : VRAI\r\nFERMETURE : FAUX\r\n'; \
	  n=0; for f in data/samples/*.txt; do n=$$((n+1)); [ $$n -le 10 ] && \
	    printf '%s {%s}\r\n' "$$(head -n 1 $$f | tr -d '\r')" "$$(basename $$f)"; done; \
	  while [ $$n -lt 10 ]; do n=$$((n+1)); printf ' {}\r\n'; done; \
	} > $(RUN_DIR)/Velto.ini
	@cd $(RUN_DIR) && $(CURDIR)/$(BUILD_DIR)/bin/testivo

# Programs in $(PREFIX)/bin, their data in $(PREFIX)/share (sudo for a system prefix).
PREFIX ?= /usr/local
install: build
	@cmake --install $(BUILD_DIR) --prefix $(PREFIX)

run-ovrix: build
	@mkdir -p $(RUN_DIR)
	@cd $(RUN_DIR) && $(CURDIR)/$(BUILD_DIR)/bin/ovrix

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build build-release -j $(JOBS)
	@for b in build-release/bench/*_bench; do echo "== $$b"; $$b || exit 1; done

# Each libFuzzer target in turn for FUZZ_SECONDS, one process at a time; the
# corpora grow in build-fuzz/corpus and anything found lands in build-fuzz/found.
FUZZ_DIR := build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := questionnaire_fuzz record_fuzz text_fuzz ovrix_ini_fuzz question_bank_fuzz rtf_fuzz
fuzz:
	@command -v clang++ >/dev/null || { echo "make fuzz: clang++ is needed (with libFuzzer)"; exit 1; }
	@cmake --preset fuzz >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS)
	@mkdir -p $(FUZZ_DIR)/corpus/questionnaire_fuzz $(FUZZ_DIR)/found
	@cp -n data/samples/*.txt tests/fixtures/*.txt $(FUZZ_DIR)/corpus/questionnaire_fuzz/
	@mkdir -p $(FUZZ_DIR)/corpus/question_bank_fuzz && for f in tests/fixtures/import/*; do \
	  { printf '\000'; cat $$f; } > $(FUZZ_DIR)/corpus/question_bank_fuzz/$$(basename $$f); done
	@mkdir -p $(FUZZ_DIR)/corpus/rtf_fuzz && cp -n data/tutorial/*.rtf $(FUZZ_DIR)/corpus/rtf_fuzz/
	@$(FUZZ_DIR)/fuzz/make_seeds $(FUZZ_DIR)/corpus
	@for t in $(FUZZ_TARGETS); do echo "== $$t ($(FUZZ_SECONDS) s)"; \
	  $(FUZZ_DIR)/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -max_len=30000 -timeout=10 -rss_limit_mb=2048 \
	    -artifact_prefix=$(FUZZ_DIR)/found/$$t- -print_final_stats=1 $(FUZZ_DIR)/corpus/$$t || exit 1; done

clean:
	@rm -rf build build-ci $(ASAN_DIR) build-release $(FUZZ_DIR)
