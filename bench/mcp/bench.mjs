// The MCP server against a minimal SDK server, both driven by the SDK's
// client in one run: tools/list, an in-process tool (server_log) and a
// command-line tool run as a child (game_args), with the direct command for
// comparison. Usage: node bench/mcp/bench.mjs LAUNCHER [COUNT]
// (the SDK comes from tests/front/mcp-e2e: npm ci there first).
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { execFileSync } from "node:child_process";
import { createRequire } from "node:module";

const here = dirname(fileURLToPath(import.meta.url));
const sdk = createRequire(join(here, "../../tests/front/mcp-e2e/package.json"));
const { Client } = await import(sdk.resolve("@modelcontextprotocol/sdk/client/index.js"));
const { StdioClientTransport } = await import(sdk.resolve("@modelcontextprotocol/sdk/client/stdio.js"));

const launcher = process.argv[2];
const count = Number(process.argv[3] ?? 1000);
const root = mkdtempSync(join(tmpdir(), "torvane-mcp-bench-"));
const env = { PATH: process.env.PATH, LANG: "C.UTF-8", HOME: join(root, "home"),
              TORVANE_HOME: join(root, "game"), TORVANE_LAUNCHER_HOME: join(root, "launcher") };

async function session(command, args) {
  const client = new Client({ name: "bench", version: "1" });
  await client.connect(new StdioClientTransport({ command, args, env }));
  return client;
}
async function perCall(times, body) {
  const start = process.hrtime.bigint();
  for (let i = 0; i < times; i++) await body();
  return Number(process.hrtime.bigint() - start) / 1000 / times;
}

const ours = await session(launcher, ["mcp"]);
const { tools } = await ours.listTools();
const toolsFile = join(root, "tools.json");
writeFileSync(toolsFile, JSON.stringify(tools));
const peer = await session(process.execPath, [join(here, "peer-server.mjs"), toolsFile]);
const args = { args: '--server-thread "a b"' };
const opts = { timeout: 600000 };

const rows = [];
const pair = async (name, a, b) => {
  const us = await perCall(count, a), them = await perCall(count, b);
  rows.push([name, us, them]);
};
await pair("tools/list", () => ours.listTools(), () => peer.listTools());
await pair("server_log (in-process)", () => ours.callTool({ name: "server_log", arguments: {} }, undefined, opts),
           () => peer.callTool({ name: "server_log", arguments: {} }, undefined, opts));
await pair("game_args (a child)", () => ours.callTool({ name: "game_args", arguments: args }, undefined, opts),
           () => peer.callTool({ name: "game_args", arguments: args }, undefined, opts));
const direct = await perCall(Math.min(count, 200), async () =>
  execFileSync(launcher, ["--json", "game-args", args.args], { env }));

for (const [name, us, them] of rows)
  console.log(`${name.padEnd(26)} ours ${us.toFixed(1).padStart(9)} us  peer ${them.toFixed(1).padStart(9)} us  ratio ${(us / them).toFixed(2)}`);
const bridged = rows[2][1];
console.log(`game_args bridged ${bridged.toFixed(1)} us, run directly ${direct.toFixed(1)} us, overhead ${((bridged - direct) / 1000).toFixed(2)} ms`);
await ours.close();
await peer.close();
rmSync(root, { recursive: true, force: true });
