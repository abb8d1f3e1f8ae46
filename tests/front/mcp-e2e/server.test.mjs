// The launcher's MCP server as a real agent's client sees it: the SDK's
// handshake, its tool list and calls, and a fake control program behind the
// game tools, itself an SDK server.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync, mkdirSync, writeFileSync, chmodSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { execFileSync } from "node:child_process";
import { Client } from "@modelcontextprotocol/sdk/client/index.js";
import { StdioClientTransport } from "@modelcontextprotocol/sdk/client/stdio.js";

const here = dirname(fileURLToPath(import.meta.url));
const launcher = process.env.TORVANE_LAUNCHER;
// Above the longest wait a tool may take.
const timeout = 180000;

async function connect() {
  const root = mkdtempSync(join(tmpdir(), "torvane-mcp-e2e-"));
  // The transport passes few variables by default: give it the whole set.
  const env = {
    PATH: process.env.PATH,
    LANG: "C.UTF-8",
    TMPDIR: process.env.TMPDIR ?? tmpdir(),
    HOME: join(root, "home"),
    TORVANE_HOME: join(root, "game"),
    TORVANE_LAUNCHER_HOME: join(root, "launcher"),
  };
  for (const keep of ["ASAN_OPTIONS", "UBSAN_OPTIONS"]) if (process.env[keep]) env[keep] = process.env[keep];
  const client = new Client({ name: "torvane-e2e", version: "1" });
  await client.connect(new StdioClientTransport({ command: launcher, args: ["mcp"], env, stderr: "pipe" }));
  return { client, root, env, close: async () => { await client.close(); rmSync(root, { recursive: true, force: true }); } };
}

const text = (result) => result.content[0].text;

test("the server names itself and lists the built-in tools first", async () => {
  const { client, env, close } = await connect();
  try {
    assert.deepEqual(client.getServerVersion(), { name: "torvane-launcher", version: "1.4.4" });
    assert.equal(client.getInstructions().length, 492);
    assert.ok(client.getInstructions().endsWith("game_screenshot..."));
    const { tools } = await client.listTools();
    const golden = JSON.parse(readFileSync(join(here, "builtin-tools.golden.json"), "utf8"));
    assert.deepEqual(tools.slice(0, 7), golden);
    const byName = Object.fromEntries(tools.map((t) => [t.name, t]));
    const remove = byName.mods_remove;
    assert.equal(Object.keys(remove.inputSchema.properties).at(-1), "confirm");
    assert.equal(remove.inputSchema.required.at(-1), "confirm");
    assert.deepEqual(remove.annotations, { destructiveHint: true });
    assert.deepEqual(byName.share_log.annotations, { openWorldHint: true });
    for (const leftOut of ["mcp", "no_ai", "completions", "agent_config", "native_build", "import_build",
                           "account_session", "mods_add_github", "mods_update_github", "mods"])
      assert.equal(byName[leftOut], undefined, leftOut);
    assert.equal(tools.filter((t) => t.name === "play").length, 1);
    // The self-test counts what the SDK counts.
    const said = execFileSync(launcher, ["agent-config", "--test"], { env, encoding: "utf8" });
    assert.equal(said, `The MCP server answered with ${tools.length} tools.\n`);
  } finally {
    await close();
  }
});

test("command-line tools answer in one session", async () => {
  const { client, close } = await connect();
  try {
    const call = (name, args) => client.callTool({ name, arguments: args }, undefined, { timeout });
    const listed = async () => assert.ok((await client.listTools()).tools.length > 7);

    let r = await call("settings", { key: "keep-versions", value: "3" });
    assert.equal(r.isError, false);
    assert.equal(JSON.parse(text(r)).keep_versions, 3);
    await listed();
    r = await call("settings", { key: "keep-versions", value: "0" });
    assert.equal(r.isError, true);
    assert.equal(text(r), "error: 0: say a number from 1, or default");
    await listed();
    r = await call("game_args", { args: '--server-thread "a b"' });
    assert.equal(r.isError, true, "arguments the game is handed wait for the player's word");
    r = await call("game_args", { args: '--server-thread "a b"', confirm: true });
    assert.deepEqual(JSON.parse(text(r)).parsed, ["--server-thread", "a b"]);
    // A value that starts with "-" stays a value: refused as a hue, not read as an option.
    r = await call("settings", { key: "accent", value: "-30" });
    assert.equal(r.isError, true);
    assert.match(text(r), /^error: -30: say violet, blue/);
    r = await call("mods_remove", { project: "x", confirm: "true" });
    assert.equal(text(r), "mods_remove cannot be undone: ask the player, then call it with confirm: true");
    r = await call("settings", { key: { a: 1 } });
    assert.equal(text(r), '{"a":1} is not a value');
    await assert.rejects(call("Settings", {}), (e) => e.code === -32602 && /Unknown tool Settings/.test(e.message));
    await listed();
  } finally {
    await close();
  }
});

test("what sends, deletes or brings in waits for the player's word, and a log comes scrubbed", async () => {
  const { client, root, close } = await connect();
  try {
    const call = (name, args) => client.callTool({ name, arguments: args }, undefined, { timeout });
    for (const [name, args] of [["share_log", {}], ["data_bug", { text: "x", yes: true }],
                                ["native_cache", { clear: true }], ["desktop_entry", { remove: true }],
                                ["instance_copy_from", { name: "Pack", folder: join(root, "theirs") }],
                                ["account_skin", { name: "Kim", file: join(root, "skin.png") }]]) {
      const r = await call(name, args);
      assert.equal(r.isError, true, name);
      assert.match(text(r), new RegExp(`^${name} .*: ask the player, then call it with confirm: true$`), name);
    }
    mkdirSync(join(root, "game", "logs"), { recursive: true });
    writeFileSync(join(root, "game", "logs", "latest.log"),
                  "[12:00] secret wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY set\n[12:00] GITHUB_TOKEN=ghp_16C7e42F292c6912E7710c838347Ae178B4a\n");
    const r = await call("logs", {});
    assert.equal(r.isError, false);
    assert.equal(JSON.parse(text(r)).text, "[12:00] secret <token> set\n[12:00] GITHUB_TOKEN=<token>\n");
  } finally {
    await close();
  }
});

test("the game tools follow ours and reach a fake control program", async () => {
  const { client, root, close } = await connect();
  try {
    // An installed build whose control program is an SDK server of our own.
    const version = join(root, "launcher", "versions", "v2026.10.13");
    mkdirSync(version, { recursive: true });
    writeFileSync(join(version, ".installed"), "");
    const ctl = join(version, "torvane-ctl");
    writeFileSync(ctl, `#!/bin/sh\nexec "${process.execPath}" "${join(here, "fake-ctl.mjs")}" "$@"\n`);
    chmodSync(ctl, 0o755);
    const { tools } = await client.listTools();
    const names = tools.map((t) => t.name);
    assert.deepEqual(names.slice(-2), ["game_state", "game_click"]);
    let r = await client.callTool({ name: "game_state", arguments: { detail: 1 } }, undefined, { timeout });
    assert.deepEqual(JSON.parse(text(r)), { called: "state", arguments: { detail: 1 } });
    r = await client.callTool({ name: "game_click", arguments: {} }, undefined, { timeout });
    assert.equal(r.isError, true);
    assert.equal(r.content.length, 1);
    assert.equal(JSON.parse(text(r)).kind, "state");
    assert.match(JSON.parse(text(r)).error, /^The game is not running under agent control/);
  } finally {
    await close();
  }
});
