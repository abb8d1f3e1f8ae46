// The peer: a minimal SDK server that answers with a given tool list and
// echoes every call. The SDK is the one tests/front/mcp-e2e installs.
import { readFileSync } from "node:fs";
import { join, dirname } from "node:path";
import { fileURLToPath } from "node:url";
import { createRequire } from "node:module";

const here = dirname(fileURLToPath(import.meta.url));
const sdk = createRequire(join(here, "../../tests/front/mcp-e2e/package.json"));
const { Server } = await import(sdk.resolve("@modelcontextprotocol/sdk/server/index.js"));
const { StdioServerTransport } = await import(sdk.resolve("@modelcontextprotocol/sdk/server/stdio.js"));
const { CallToolRequestSchema, ListToolsRequestSchema } = await import(sdk.resolve("@modelcontextprotocol/sdk/types.js"));

const tools = JSON.parse(readFileSync(process.argv[2], "utf8"));
const server = new Server({ name: "peer", version: "0" }, { capabilities: { tools: {} } });
server.setRequestHandler(ListToolsRequestSchema, async () => ({ tools }));
server.setRequestHandler(CallToolRequestSchema, async (request) => ({
  content: [{ type: "text", text: JSON.stringify(request.params.arguments ?? {}) }],
  isError: false,
}));
await server.connect(new StdioServerTransport());
